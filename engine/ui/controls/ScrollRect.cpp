/*
 * Moves a content rectangle behind a view by writing its anchored position. Both are measured as
 * boxes in the view's local space. Dragging and the wheel propose a position, CalculateOffset
 * gives the correction that closes a gap at the view's edge, and SetContentAnchoredPosition writes
 * the sum; scrollbars and the normalized setters go through SetNormalizedPosition instead. None of
 * these raises onValueChanged: LateUpdate compares the boxes and position with those it last saw,
 * then refreshes the bars and raises it.
 */
#include "engine/ui/controls/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/PictureEpoch.h"
#include "engine/core/RefRemap.h"
#include "engine/math/Mathf.h"
#include "engine/ui/controls/Scrollbar.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/RectTransformUtility.h"

namespace engine {

namespace {

// Compares bytes, not numbers: 0.0 and -0.0 count as different, which costs ContentBounds one more
// measurement but cannot return a stale box.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// Leaves `valid` out, so the caller has to test it first, as LateUpdate does.
bool ScrollRect::SameStill(const Still& a, const Still& b) {
  return a.picture == b.picture && a.content == b.content && a.view == b.view &&
         a.movement == b.movement && a.horizontal == b.horizontal && a.vertical == b.vertical &&
         a.dragging == b.dragging;
}

// Drag state, velocity, the previous boxes and both caches start at their defaults. The references
// still name the source's objects until RemapRefs runs, and the bars get no listener for the copy
// before OnEnable.
ScrollRect::ScrollRect(const ScrollRect& other)
    : UIBehaviour(other),
      horizontal(other.horizontal),
      vertical(other.vertical),
      movementType(other.movementType),
      scrollSensitivity(other.scrollSensitivity),
      onValueChanged(other.onValueChanged),
      content_(other.content_),
      viewport_(other.viewport_),
      horizontalScrollbar_(other.horizontalScrollbar_),
      verticalScrollbar_(other.verticalScrollbar_) {}

void ScrollRect::RemapRefs(const RefRemap& remap) {
  remap(content_);
  remap(viewport_);
  remap(horizontalScrollbar_);
  remap(verticalScrollbar_);
  remap(onValueChanged);
}

void ScrollRect::OnEnable() {
  if (Scrollbar* h = horizontalScrollbar_.get()) {
    h->onValueChanged.AddListener(this, Bind(this, &ScrollRect::OnHorizontalScrollbar));
  }
  if (Scrollbar* v = verticalScrollbar_.get()) {
    v->onValueChanged.AddListener(this, Bind(this, &ScrollRect::OnVerticalScrollbar));
  }
  // With no previous state, the next LateUpdate brings the scrollbars in line without raising
  // onValueChanged; clearing still_ makes sure that update is not skipped.
  hasPrevious_ = false;
  still_.valid = false;
}

void ScrollRect::OnDisable() {
  if (Scrollbar* h = horizontalScrollbar_.get()) {
    h->onValueChanged.RemoveListener(Bind(this, &ScrollRect::OnHorizontalScrollbar));
  }
  if (Scrollbar* v = verticalScrollbar_.get()) {
    v->onValueChanged.RemoveListener(Bind(this, &ScrollRect::OnVerticalScrollbar));
  }
  // A drag cut short by disabling does not resume on enabling: OnDrag ignores events until
  // OnBeginDrag sets the flag again.
  dragging_ = false;
}

// The old bar's listener goes before the reference is replaced, or that bar would keep scrolling
// this content. While inactive no listener is added, since OnEnable adds it. Null just detaches
// the bar.
void ScrollRect::horizontalScrollbar(Scrollbar* value) {
  if (Scrollbar* old = horizontalScrollbar_.get()) {
    old->onValueChanged.RemoveListener(Bind(this, &ScrollRect::OnHorizontalScrollbar));
  }
  horizontalScrollbar_ = value;
  if (value && isActiveAndEnabled()) {
    value->onValueChanged.AddListener(this, Bind(this, &ScrollRect::OnHorizontalScrollbar));
  }
  UpdateScrollbars();
}

void ScrollRect::verticalScrollbar(Scrollbar* value) {
  if (Scrollbar* old = verticalScrollbar_.get()) {
    old->onValueChanged.RemoveListener(Bind(this, &ScrollRect::OnVerticalScrollbar));
  }
  verticalScrollbar_ = value;
  if (value && isActiveAndEnabled()) {
    value->onValueChanged.AddListener(this, Bind(this, &ScrollRect::OnVerticalScrollbar));
  }
  UpdateScrollbars();
}

RectTransform* ScrollRect::viewRect() const {
  return viewport_ ? viewport_.get() : rectTransform();
}

// In the view's own local space, the space ContentBounds converts into, so the two boxes can be
// subtracted directly. Without a view the box is empty.
ScrollRect::Box ScrollRect::ViewBounds() const {
  const RectTransform* view = viewRect();
  if (!view) return {};
  const Rect r = view->rect();
  return {r.min(), r.max()};
}

ScrollRect::Box ScrollRect::ContentBounds() const {
  const RectTransform* view = viewRect();
  const RectTransform* c = content_.get();
  if (!view || !c) return {};
  // Every input of the measure, read in the order the measure reads them (the content's
  // rectangles are brought in line first, as its corners would be).
  const Matrix4x4 viewMatrix = view->localToWorldMatrix();
  c->ForceUpdateRectTransforms();
  const Rect contentArea = c->rect();
  const Matrix4x4 contentMatrix = c->localToWorldMatrix();
  const Rect viewArea = view->rect();
  const Vector2 pivot = c->pivot();
  Measure& m = measured_;
  if (m.valid && SameBits(m.view, viewMatrix) && SameBits(m.content, contentMatrix) &&
      SameBits(m.viewArea, viewArea) && SameBits(m.contentArea, contentArea) &&
      SameBits(m.pivot, pivot)) {
    return m.bounds;
  }
  // The content's corners go from world space into the view's, and the box around them is taken,
  // so a rotated content still gets an axis-aligned box.
  const Matrix4x4 toView = viewMatrix.inverse();
  // Starts inside out so that the first corner sets both limits.
  Box box{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
  for (const Vector3& w : c->GetWorldCorners()) {
    const Vector3 p = toView.MultiplyPoint3x4(w);
    box.min = Vector2::Min(box.min, Vector2(p.x, p.y));
    box.max = Vector2::Max(box.max, Vector2(p.x, p.y));
  }
  // Content smaller than the view counts as view-sized, placed by the content's pivot.
  const Box viewBox{viewArea.min(), viewArea.max()};
  // With a view 100 high, content 60 high and a pivot y of 1, the excess of 40 all goes below: the
  // top edge stays and the box becomes 100 high. Callers can therefore count on content being at
  // least view-sized, up to rounding.
  for (int a = 0; a < 2; ++a) {
    const float excess = viewBox.size()[a] - box.size()[a];
    if (excess > 0.0f) {
      box.min[a] -= excess * pivot[a];
      box.max[a] += excess * (1.0f - pivot[a]);
    }
  }
  m = Measure{viewMatrix, contentMatrix, viewArea, contentArea, pivot, box, true};
  return box;
}

// The share of the hidden length that lies before the view's lower edge. With a view of 0..100 and
// content of -50..250, 200 is hidden and 50 lies before the view, giving 0.25. The result is not
// clamped, so unrestricted content moved past an edge reads below 0 or above 1.
float ScrollRect::NormalizedOnAxis(int axis) const {
  const Box view = ViewBounds();
  const Box content = ContentBounds();
  const float hidden = content.size()[axis] - view.size()[axis];
  // Nothing to scroll: dividing by a length near zero would give a meaningless position, so the
  // answer is one end or the other.
  if (hidden <= 0.0f || Mathf::Approximately(hidden, 0.0f)) {
    return view.min[axis] > content.min[axis] ? 1.0f : 0.0f;
  }
  return (view.min[axis] - content.min[axis]) / hidden;
}

Vector2 ScrollRect::normalizedPosition() const {
  return {NormalizedOnAxis(0), NormalizedOnAxis(1)};
}

void ScrollRect::normalizedPosition(const Vector2& value) {
  SetNormalizedPosition(value.x, 0);
  SetNormalizedPosition(value.y, 1);
}

float ScrollRect::horizontalNormalizedPosition() const {
  return NormalizedOnAxis(0);
}

void ScrollRect::horizontalNormalizedPosition(float value) {
  SetNormalizedPosition(value, 0);
}

float ScrollRect::verticalNormalizedPosition() const {
  return NormalizedOnAxis(1);
}

void ScrollRect::verticalNormalizedPosition(float value) {
  SetNormalizedPosition(value, 1);
}

// Inverts NormalizedOnAxis: for 0.25 with 200 hidden and the view starting at 0, the content must
// start at -50; if it starts at -100 now, the anchored position grows by 50. It writes the
// position directly, so the `horizontal` and `vertical` switches do not hold it back, and `value`
// is not clamped here.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* c = content_.get();
  if (!c) return;
  const Box view = ViewBounds();
  const Box content = ContentBounds();
  const float hidden = content.size()[axis] - view.size()[axis];
  const float wantedMin = view.min[axis] - value * hidden;
  Vector2 position = c->anchoredPosition();
  const float next = position[axis] + wantedMin - content.min[axis];
  // Differences up to 0.01 are dropped, so setting a position that is already in place does not
  // touch the content.
  if (std::abs(position[axis] - next) > 0.01f) {
    position[axis] = next;
    c->anchoredPosition(position);
    velocity[axis] = 0.0f;
  }
}

Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
  if (movementType == MovementType::Unrestricted) return Vector2();
  return CalculateOffset(ViewBounds(), ContentBounds(), delta);
}

// Returns what to add after a move by `delta` so that no gap shows. With a view of 0..100 and
// content of -50..250, a delta of 70 puts the content's left edge at 20, so x is -20 and the net
// move of 50 ends flush. ContentBounds pads small content, so a gap can open on just one side of
// an axis. A switched-off axis gets 0.
Vector2 ScrollRect::CalculateOffset(const Box& view, Box content, const Vector2& delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  content.min += delta;
  content.max += delta;
  if (horizontal) {
    const float minOffset = view.min.x - content.min.x;
    const float maxOffset = view.max.x - content.max.x;
    if (minOffset < -0.001f) {
      offset.x = minOffset;
    } else if (maxOffset > 0.001f) {
      offset.x = maxOffset;
    }
  }
  if (vertical) {
    const float minOffset = view.min.y - content.min.y;
    const float maxOffset = view.max.y - content.max.y;
    if (maxOffset > 0.001f) {
      offset.y = maxOffset;
    } else if (minOffset < -0.001f) {
      offset.y = minOffset;
    }
  }
  return offset;
}

// The axis switches are enforced here: a switched-off axis keeps its current coordinate whatever
// the caller proposes.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content_.get();
  if (!c) return;
  const Vector2 current = c->anchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (!position.Equals(current)) c->anchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  velocity = Vector2::zero;
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() ||
      !content_) {
    return;
  }
  // Zeroed beforehand because the result of the conversion is not checked here.
  pointerStartLocal_ = Vector2::zero;
  RectTransformUtility::ScreenPointToLocalPointInRectangle(
      viewRect(), eventData.position, eventData.pressEventCamera(), pointerStartLocal_);
  contentStartPosition_ = content_->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_ || eventData.button != PointerEventData::InputButton::Left ||
      !isActiveAndEnabled() || !content_) {
    return;
  }
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
          viewRect(), eventData.position, eventData.pressEventCamera(), local)) {
    return;
  }
  // Works from the positions saved at the start of the drag rather than from the last event, so
  // rounding does not build up, and a pointer that overshot an edge must come back over the excess
  // before the content follows.
  Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
  // The boxes are measured where the content is now, so the delta runs from the current position,
  // not from the start of the drag.
  position += CalculateOffset(position - content_->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
  if (!isActiveAndEnabled() || !content_) return;
  Vector2 delta = eventData.scrollDelta;
  delta.y *= -1.0f;  // wheel up shows what lies above
  // With a single axis enabled, the stronger wheel component drives it: a delta of (3, -1) on a
  // vertical view becomes (0, 3).
  if (vertical && !horizontal) {
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0.0f;
  }
  if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0.0f;
  }
  Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity;
  position += CalculateOffset(position - content_->anchoredPosition());
  SetContentAnchoredPosition(position);
}

// The handle size is the visible share: a view of 100 over content of 400 gives 0.25, and empty
// content gives a full handle. Values are set without notifying, since a notification would come
// back through SetNormalizedPosition and, on a bar with steps, snap the content to a step.
void ScrollRect::UpdateScrollbars() {
  const Box view = ViewBounds();
  const Box content = ContentBounds();
  if (Scrollbar* h = horizontalScrollbar_.get()) {
    h->size(content.size().x > 0.0f ? Mathf::Clamp01(view.size().x / content.size().x) : 1.0f);
    h->SetValueWithoutNotify(horizontalNormalizedPosition());
  }
  if (Scrollbar* v = verticalScrollbar_.get()) {
    v->size(content.size().y > 0.0f ? Mathf::Clamp01(view.size().y / content.size().y) : 1.0f);
    v->SetValueWithoutNotify(verticalNormalizedPosition());
  }
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content_.get();
  if (!c) return;
  // The counter is read before anything is measured or moved, so a change made during this update
  // leaves it different from the key at the end.
  const Still key{detail::PictureEpochCounter(),
                  c,
                  viewRect(),
                  movementType,
                  horizontal,
                  vertical,
                  dragging_,
                  true};
  if (still_.valid && SameStill(still_, key)) return;
  still_.valid = false;
  // Measured once a frame: the content's bounds cost an inverse matrix and four corner
  // transforms, and a frame with nothing to bring back moves nothing in between.
  Box view = ViewBounds();
  Box content = ContentBounds();
  // Skipped during a drag, where OnDrag does its own clamping.
  if (!dragging_ && movementType != MovementType::Unrestricted) {
    // Content that shrank or moved out of range is brought back at once.
    const Vector2 offset = CalculateOffset(view, content, Vector2::zero);
    if (offset.sqrMagnitude() > 0.0f) {
      SetContentAnchoredPosition(c->anchoredPosition() + offset);
      // The move made the first measurement stale, and these boxes are what the next frame is
      // compared with.
      view = ViewBounds();
      content = ContentBounds();
    }
  }
  const Vector2 position = c->anchoredPosition();
  if (!hasPrevious_ || !(view == previousView_) || !(content == previousContent_) ||
      !position.Equals(previousPosition_)) {
    UpdateScrollbars();
    if (hasPrevious_) onValueChanged.Invoke(normalizedPosition());
    hasPrevious_ = true;
    // These were all read before the listeners ran, so content moved by a listener shows up as a
    // change in the next frame.
    previousView_ = view;
    previousContent_ = content;
    previousPosition_ = position;
  }
  // Kept only when this update moved nothing: what it changed is measured again next frame.
  if (detail::PictureEpochCounter() == key.picture) still_ = key;
}

}  // namespace engine
