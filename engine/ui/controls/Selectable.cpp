/*
 * Turns pointer, selection and canvas group events into one visual state and moves the selection
 * between controls. The handlers only set flags; currentSelectionState ranks them and
 * DoStateTransition tints the target graphic. Enabled controls sit in a list in the current
 * UIState, which FindSelectable searches when a move event needs a neighbour. Selecting goes
 * through the EventSystem, and hasSelection_ then follows OnSelect and OnDeselect.
 */
#include "engine/ui/controls/Selectable.h"

#include <cmath>

#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIState.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

namespace {
// The point on the rectangle's edge in a local direction.
Vector3 PointOnRectEdge(const RectTransform* rect, Vector2 dir) {
  // Without a rectangle the search starts at the transform's own origin.
  if (!rect) return Vector3::zero;
  // Dividing by the larger component stretches the direction to the border of a square, so the
  // point lands on an edge and not inside. For a 100 x 40 rectangle centred on 0, (0.5, 0.25)
  // becomes (1, 0.5) and gives the point (50, 10).
  const float largest = std::max(std::abs(dir.x), std::abs(dir.y));
  if (largest > 0.0f) dir = dir / largest;
  const Rect r = rect->rect();
  const Vector2 p = r.center() + Vector2::Scale(r.size(), dir * 0.5f);
  return Vector3(p.x, p.y, 0.0f);
}
}  // namespace

// The pointer and selection flags are not copied: they describe the source's current interaction,
// so a copy starts with them false.
Selectable::Selectable(const Selectable& other)
    : UIBehaviour(other),
      navigation_(other.navigation_),
      transition_(other.transition_),
      colors_(other.colors_),
      targetGraphic_(other.targetGraphic_),
      interactable_(other.interactable_) {}

// The copy constructor takes these references as they are, so each one must be handed to the remap
// here; a new Ref field needs a line too.
void Selectable::RemapRefs(const RefRemap& remap) {
  remap(targetGraphic_);
  remap(navigation_.selectOnUp);
  remap(navigation_.selectOnDown);
  remap(navigation_.selectOnLeft);
  remap(navigation_.selectOnRight);
}

void Selectable::Awake() {
  // Fills the gap only when no graphic was assigned; an assigned one is kept.
  if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  detail::AddOnce(detail::UIState::Current().selectables, this);
  const EventSystem* events = EventSystem::current();
  // The selection may have been set while this control was disabled, so the flag is read back from
  // the event system.
  hasSelection_ = events && events->currentSelectedGameObject() == sceneObject();
  isPointerDown_ = false;
  // Instant, so that the control appears in its state's colour without a visible fade.
  DoStateTransition(currentSelectionState(), true);
}

void Selectable::OnDisable() {
  detail::RemoveFrom(detail::UIState::Current().selectables, this);
  InstantClearState();
}

void Selectable::OnCanvasGroupChanged() {
  EvaluateAndTransitionToSelectionState();
}

std::vector<Selectable*> Selectable::allSelectablesArray() {
  return detail::LiveEntries(detail::UIState::Current().selectables);
}

void Selectable::transition(Transition value) {
  transition_ = value;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::colors(const ColorBlock& value) {
  colors_ = value;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::targetGraphic(Graphic* value) {
  targetGraphic_ = value;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::interactable(bool value) {
  if (interactable_ == value) return;
  interactable_ = value;
  // A control that stops being interactable gives up the selection, unless a selection change is
  // already running; nesting a second one is avoided.
  if (!value) {
    EventSystem* events = EventSystem::current();
    if (events && events->currentSelectedGameObject() == sceneObject() &&
        !events->alreadySelecting()) {
      events->SetSelectedGameObject(nullptr);
    }
  }
  EvaluateAndTransitionToSelectionState();
}

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::Resolve(transform()).interactable;
}

// The order of the tests is the priority. A held button stays Pressed even when the pointer slides
// off, and a selected control under the pointer shows Selected, not Highlighted.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (isPointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (isPointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::EvaluateAndTransitionToSelectionState() {
  if (!isActiveAndEnabled()) return;
  DoStateTransition(currentSelectionState(), false);
}

// Sets the graphic to white directly, because DoStateTransition does nothing for a control that is
// not active and enabled.
void Selectable::InstantClearState() {
  isPointerInside_ = false;
  isPointerDown_ = false;
  hasSelection_ = false;
  if (transition_ == Transition::ColorTint && targetGraphic_) {
    targetGraphic_->CrossFadeColor(Color::white, 0.0f, true, true);
  }
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  if (!isActiveAndEnabled() || transition_ != Transition::ColorTint || !targetGraphic_) return;
  Color tint;
  switch (state) {
    case SelectionState::Normal:
      tint = colors_.normalColor;
      break;
    case SelectionState::Highlighted:
      tint = colors_.highlightedColor;
      break;
    case SelectionState::Pressed:
      tint = colors_.pressedColor;
      break;
    case SelectionState::Selected:
      tint = colors_.selectedColor;
      break;
    case SelectionState::Disabled:
      tint = colors_.disabledColor;
      break;
  }
  // The multiplier scales the tint before the fade: a colour component of 0.5 with a multiplier of
  // 2 fades to 1.
  targetGraphic_->CrossFadeColor(tint * colors_.colorMultiplier,
                                 instant ? 0.0f : colors_.fadeDuration, true, true);
}

void Selectable::Select() {
  EventSystem* events = EventSystem::current();
  // Select may be called from a handler of a selection change in progress; the request is then
  // dropped, not queued.
  if (!events || events->alreadySelecting()) return;
  events->SetSelectedGameObject(sceneObject());
}

// Takes a world-space direction and returns the best-scoring control ahead of this one's edge, or
// null when none lies ahead.
Selectable* Selectable::FindSelectable(const Vector3& direction) const {
  const Vector3 dir = direction.normalized();
  // The edge point is worked out in local space, so the direction is first turned by the inverse
  // rotation.
  const Vector3 localDir = Quaternion::Inverse(transform()->rotation()) * dir;
  const Vector3 from = transform()->TransformPoint(
      PointOnRectEdge(rectTransform(), Vector2(localDir.x, localDir.y)));
  float best = -INFINITY;
  Selectable* pick = nullptr;
  for (Selectable* s : allSelectablesArray()) {
    if (s == this || !s->IsInteractable() || s->navigation_.mode == Navigation::Mode::None) {
      continue;
    }
    const RectTransform* rt = s->rectTransform();
    const Vector2 centre = rt ? rt->rect().center() : Vector2::zero;
    const Vector3 toward = s->transform()->TransformPoint(Vector3(centre.x, centre.y, 0)) - from;
    const float dot = Vector3::Dot(dir, toward);
    // Drops candidates behind or exactly beside the start. It also keeps a zero-length offset away
    // from the division below.
    if (dot <= 0.0f) continue;
    // This equals the cosine of the angle divided by the distance, so near and well-aligned
    // controls win. A centre 100 units straight ahead scores 100 / 10000 = 0.01; one 50 ahead and
    // 50 aside scores 50 / 5000 = 0.01 as well. The strict comparison then keeps the one found
    // first.
    const float score = dot / toward.sqrMagnitude();
    if (score > best) {
      best = score;
      pick = s;
    }
  }
  return pick;
}

namespace {
// Automatic (3) holds the bits of both Horizontal (1) and Vertical (2), so it passes for either
// flag, while Horizontal alone fails for Vertical: 1 & 2 = 0.
bool Has(Navigation::Mode mode, Navigation::Mode flag) {
  return (static_cast<int32_t>(mode) & static_cast<int32_t>(flag)) != 0 &&
         mode != Navigation::Mode::Explicit;
}
}  // namespace

// An explicit target is returned as it is, without the filters of FindSelectable. Otherwise "left"
// follows the control's own rotation, not the world axes; the other three directions work alike.
Selectable* Selectable::FindSelectableOnLeft() const {
  if (navigation_.mode == Navigation::Mode::Explicit) return navigation_.selectOnLeft.get();
  if (Has(navigation_.mode, Navigation::Mode::Horizontal)) {
    return FindSelectable(transform()->rotation() * Vector3::left);
  }
  return nullptr;
}

Selectable* Selectable::FindSelectableOnRight() const {
  if (navigation_.mode == Navigation::Mode::Explicit) return navigation_.selectOnRight.get();
  if (Has(navigation_.mode, Navigation::Mode::Horizontal)) {
    return FindSelectable(transform()->rotation() * Vector3::right);
  }
  return nullptr;
}

Selectable* Selectable::FindSelectableOnUp() const {
  if (navigation_.mode == Navigation::Mode::Explicit) return navigation_.selectOnUp.get();
  if (Has(navigation_.mode, Navigation::Mode::Vertical)) {
    return FindSelectable(transform()->rotation() * Vector3::up);
  }
  return nullptr;
}

Selectable* Selectable::FindSelectableOnDown() const {
  if (navigation_.mode == Navigation::Mode::Explicit) return navigation_.selectOnDown.get();
  if (Has(navigation_.mode, Navigation::Mode::Vertical)) {
    return FindSelectable(transform()->rotation() * Vector3::down);
  }
  return nullptr;
}

// The event is marked used only when there is a running target, so a move that leads nowhere stays
// unused.
void Selectable::Navigate(AxisEventData& eventData, Selectable* target) {
  if (target && target->isActiveAndEnabled()) {
    eventData.Use();
    target->Select();
  }
}

// The Find calls are virtual, so a subclass can block or redirect a direction without replacing
// this method.
void Selectable::OnMove(AxisEventData& eventData) {
  switch (eventData.moveDir) {
    case MoveDirection::Left:
      Navigate(eventData, FindSelectableOnLeft());
      break;
    case MoveDirection::Right:
      Navigate(eventData, FindSelectableOnRight());
      break;
    case MoveDirection::Up:
      Navigate(eventData, FindSelectableOnUp());
      break;
    case MoveDirection::Down:
      Navigate(eventData, FindSelectableOnDown());
      break;
    case MoveDirection::None:
      break;
  }
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  EventSystem* events = EventSystem::current();
  // With navigation mode None a press does not select the control, though it still counts as
  // pressed.
  if (IsInteractable() && navigation_.mode != Navigation::Mode::None && events) {
    events->SetSelectedGameObject(sceneObject(), eventData);
  }
  // Set even when not interactable; Disabled outranks Pressed, so the press shows only if the
  // control becomes interactable while held.
  isPointerDown_ = true;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  isPointerDown_ = false;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  isPointerInside_ = true;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  isPointerInside_ = false;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect(BaseEventData&) {
  hasSelection_ = true;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect(BaseEventData&) {
  hasSelection_ = false;
  EvaluateAndTransitionToSelectionState();
}

}  // namespace engine
