/*
 * Turns a value and a size, both 0..1, into the anchors of a handle inside its parent, and turns
 * drags and arrow moves back into a value. Input ends in Set, which clamps, places the handle
 * through UpdateVisuals and then notifies. The stored value_ is unrounded; value() applies the
 * steps, and the handle, the change test and the listeners all use that rounded reading.
 */
#include "engine/ui/controls/Scrollbar.h"

#include "engine/core/RefRemap.h"
#include "engine/math/Mathf.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/RectTransformUtility.h"

namespace engine {

Scrollbar::Scrollbar(const Scrollbar& other)
    : Selectable(other),
      onValueChanged(other.onValueChanged),
      handleRect_(other.handleRect_),
      direction_(other.direction_),
      value_(other.value_),
      size_(other.size_),
      numberOfSteps_(other.numberOfSteps_) {}

void Scrollbar::RemapRefs(const RefRemap& remap) {
  Selectable::RemapRefs(remap);
  remap(handleRect_);
  remap(onValueChanged);
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

// An index into Vector2: 0 for x, 1 for y.
int Scrollbar::axis() const {
  return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

bool Scrollbar::reverseValue() const {
  return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

void Scrollbar::handleRect(RectTransform* value) {
  handleRect_ = value;
  UpdateVisuals();
}

void Scrollbar::direction(Direction value) {
  direction_ = value;
  UpdateVisuals();
}

// With 5 steps there are 4 intervals, so a stored 0.6 becomes 2.4, rounds to 2 and reads as 0.5. A
// count of 0 or 1 leaves the value continuous.
float Scrollbar::value() const {
  float v = value_;
  if (numberOfSteps_ > 1) {
    const float steps = static_cast<float>(numberOfSteps_ - 1);
    v = Mathf::Round(v * steps) / steps;
  }
  return v;
}

void Scrollbar::size(float value) {
  size_ = Mathf::Clamp01(value);
  UpdateVisuals();
}

void Scrollbar::numberOfSteps(int32_t value) {
  numberOfSteps_ = Mathf::Clamp(value, 0, 11);
  Set(value_, true);
  // Set compares two readings taken under the new step count and may return early, so the handle
  // is placed again here.
  UpdateVisuals();
}

// Changes are judged on the rounded value: with 5 steps, going from 0.5 to 0.6 is stored but moves
// and raises nothing, while 0.65 reads as 0.75 and does both. The handle is placed before
// listeners run.
void Scrollbar::Set(float v, bool sendCallback) {
  const float before = value();
  value_ = Mathf::Clamp01(v);
  if (before == value()) return;
  UpdateVisuals();
  if (sendCallback) onValueChanged.Invoke(value());
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect_.get();
  if (!handle) return;
  const int a = axis();
  // The handle travels over what its own size leaves free. Value 0.25 with size 0.2 gives 0.2, so
  // the anchors are 0.2..0.4, or 0.6..0.8 when reversed. The other axis spans the whole parent.
  const float movement = Mathf::Clamp01(value()) * (1.0f - size_);
  RectTransform::Placement p = handle->placement();
  p.anchorMin = Vector2::zero;
  p.anchorMax = Vector2::one;
  if (reverseValue()) {
    p.anchorMin[a] = 1.0f - movement - size_;
    p.anchorMax[a] = 1.0f - movement;
  } else {
    p.anchorMin[a] = movement;
    p.anchorMax[a] = movement + size_;
  }
  handle->placement(p);
}

bool Scrollbar::MayDrag(const PointerEventData& eventData) const {
  return isActiveAndEnabled() && IsInteractable() &&
         eventData.button == PointerEventData::InputButton::Left;
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
  if (!MayDrag(eventData) || !handleRect_) return;
  // Keeps the distance from the handle's centre to the press, so the handle does not jump under
  // the pointer. A press outside the handle leaves zero, and the handle centres on the pointer.
  offset_ = Vector2::zero;
  Vector2 local;
  const RectTransform* handle = handleRect_.get();
  if (RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.pressPosition,
                                                         eventData.pressEventCamera()) &&
      RectTransformUtility::ScreenPointToLocalPointInRectangle(
          handle, eventData.pressPosition, eventData.pressEventCamera(), local)) {
    offset_ = local - handle->rect().center();
  }
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
  if (MayDrag(eventData)) UpdateDrag(eventData);
}

void Scrollbar::UpdateDrag(const PointerEventData& eventData) {
  RectTransform* handle = handleRect_.get();
  RectTransform* container = handle ? handle->parentRect() : nullptr;
  if (!container) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
          container, eventData.position, eventData.pressEventCamera(), local)) {
    return;
  }
  const Rect r = container->rect();
  // The pointer less the grab offset is the handle's centre; taking off half of the anchored size
  // gives its lower corner. In a parent 200 wide with size 0.2 and no sizeDelta, a pointer at 60
  // gives a corner at 40 of 160 free, so t is 0.25, or 0.75 when reversed.
  const Vector2 handleCorner =
      local - offset_ - r.position() - (handle->rect().size() - handle->sizeDelta()) * 0.5f;
  const int a = axis();
  const float remaining = r.size()[a] * (1.0f - size_);
  // A handle that fills its parent has nowhere to go; this also avoids dividing by zero.
  if (remaining <= 0.0f) return;
  const float t = Mathf::Clamp01(handleCorner[a] / remaining);
  value(reverseValue() ? 1.0f - t : t);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) {
  // Lets a drag begin without the pointer first travelling the threshold distance.
  eventData.useDragThreshold = false;
}

void Scrollbar::OnMove(AxisEventData& eventData) {
  if (!isActiveAndEnabled() || !IsInteractable()) {
    Selectable::OnMove(eventData);
    return;
  }
  const float step = numberOfSteps_ > 1 ? 1.0f / static_cast<float>(numberOfSteps_ - 1) : 0.1f;
  const bool horizontal = axis() == 0;
  const bool alongAxis =
      (horizontal &&
       (eventData.moveDir == MoveDirection::Left || eventData.moveDir == MoveDirection::Right)) ||
      (!horizontal &&
       (eventData.moveDir == MoveDirection::Up || eventData.moveDir == MoveDirection::Down));
  if (!alongAxis) {
    Selectable::OnMove(eventData);
    return;
  }
  // On a reversed bar the sign flips, so the handle still moves the way of the arrow: Up on
  // TopToBottom lowers the value.
  const bool increase =
      eventData.moveDir == MoveDirection::Right || eventData.moveDir == MoveDirection::Up;
  // Starts from the rounded value, so one press is one whole step, 0.25 with 5 steps. Set clamps
  // at the ends, and the event is used even when nothing changes.
  value(value() + ((increase != reverseValue()) ? step : -step));
  eventData.Use();
}

}  // namespace engine
