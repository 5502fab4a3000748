/*
 * Maps a value in a range to anchors or a fill amount, and maps pointer positions and arrow keys
 * back to a value. Every change of the value ends in Set, which clamps, stores, redraws and then
 * notifies. Pointer input arrives as a 0 to 1 fraction through normalizedValue, key input as a
 * step added to the value. The Find overrides decide whether an arrow key steps the value or moves
 * the selection.
 */
#include "engine/ui/controls/Slider.h"

#include "engine/core/RefRemap.h"
#include "engine/math/Mathf.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/rect/RectTransformUtility.h"

namespace engine {

Slider::Slider(const Slider& other)
    : Selectable(other),
      onValueChanged(other.onValueChanged),
      fillRect_(other.fillRect_),
      handleRect_(other.handleRect_),
      direction_(other.direction_),
      minValue_(other.minValue_),
      maxValue_(other.maxValue_),
      wholeNumbers_(other.wholeNumbers_),
      value_(other.value_) {}

// The base call covers the target graphic and navigation targets; the event is remapped as well as
// the two rectangles.
void Slider::RemapRefs(const RefRemap& remap) {
  Selectable::RemapRefs(remap);
  remap(fillRect_);
  remap(handleRect_);
  remap(onValueChanged);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Brings the stored value into the range without raising the event. Set returns early when
  // nothing changes, hence the separate redraw.
  Set(value_, false);
  UpdateVisuals();
}

int Slider::axis() const {
  return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reverseValue() const {
  return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

void Slider::fillRect(RectTransform* value) {
  fillRect_ = value;
  UpdateVisuals();
}

void Slider::handleRect(RectTransform* value) {
  handleRect_ = value;
  UpdateVisuals();
}

void Slider::direction(Direction value) {
  direction_ = value;
  UpdateVisuals();
}

// The redraw is needed even when the value stays: with value 0.5, widening the range from 0..1 to
// 0..2 moves the normalized position from 0.5 to 0.25, yet Set sees no change. The same holds for
// maxValue.
void Slider::minValue(float v) {
  minValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::maxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::wholeNumbers(bool v) {
  wholeNumbers_ = v;
  Set(value_, true);
  UpdateVisuals();
}

// Clamps first, then rounds: in a whole-number range 0..10, 12.3 gives 10 and 3.7 gives 4.
float Slider::ClampValue(float v) const {
  float clamped = Mathf::Clamp(v, minValue_, maxValue_);
  if (wholeNumbers_) clamped = Mathf::Round(clamped);
  return clamped;
}

float Slider::value() const {
  return wholeNumbers_ ? Mathf::Round(value_) : value_;
}

float Slider::normalizedValue() const {
  // An empty range has no meaningful position, so it counts as the start.
  if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
  return Mathf::InverseLerp(minValue_, maxValue_, value());
}

void Slider::normalizedValue(float v) {
  value(Mathf::Lerp(minValue_, maxValue_, v));
}

// Compares after clamping, so pushing past an end that is already reached raises no event. The
// visuals are updated before the callback, so listeners see the slider in its new position.
void Slider::Set(float v, bool sendCallback) {
  const float next = ClampValue(v);
  if (value_ == next) return;
  value_ = next;
  UpdateVisuals();
  if (sendCallback) onValueChanged.Invoke(next);
}

void Slider::UpdateVisuals() {
  const int a = axis();
  const float nv = normalizedValue();
  if (RectTransform* fill = fillRect_.get()) {
    auto* image = fill->sceneObject()->GetComponent<Image>();
    // A filled image draws its own part, so its anchors are left alone; other fills are resized
    // through their anchors.
    if (image && image->type == Image::Type::Filled) {
      image->fillAmount(nv);
    } else {
      RectTransform::Placement p = fill->placement();
      p.anchorMin = Vector2::zero;
      p.anchorMax = Vector2::one;
      // At 0.3, a left-to-right fill spans 0 to 0.3 and a right-to-left one 0.7 to 1. The other
      // axis stays stretched over the whole container.
      if (reverseValue()) {
        p.anchorMin[a] = 1.0f - nv;
      } else {
        p.anchorMax[a] = nv;
      }
      fill->placement(p);
    }
  }
  if (RectTransform* handle = handleRect_.get()) {
    RectTransform::Placement p = handle->placement();
    p.anchorMin = Vector2::zero;
    p.anchorMax = Vector2::one;
    // Both anchors meet at one point along the axis, so the handle moves without stretching.
    p.anchorMin[a] = p.anchorMax[a] = reverseValue() ? 1.0f - nv : nv;
    handle->placement(p);
  }
}

bool Slider::MayDrag(const PointerEventData& eventData) const {
  return isActiveAndEnabled() && IsInteractable() &&
         eventData.button == PointerEventData::InputButton::Left;
}

// Measures along the handle's container, or the fill's when there is none; without either, or with
// no length along the axis, the value stays.
void Slider::UpdateDrag(const PointerEventData& eventData) {
  RectTransform* area = nullptr;
  if (handleRect_) area = handleRect_->parentRect();
  if (!area && fillRect_) area = fillRect_->parentRect();
  if (!area) return;
  const int a = axis();
  const Rect r = area->rect();
  if (r.size()[a] <= 0.0f) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
          area, eventData.position, eventData.pressEventCamera(), local)) {
    return;
  }
  // For a container starting at -100 and 200 long, a pointer at -40 gives 60 / 200 = 0.3, or 0.7
  // when reversed. Beyond the ends it is held at 0 or 1.
  const float t = Mathf::Clamp01((local - r.position())[a] / r.size()[a]);
  normalizedValue(reverseValue() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  if (!MayDrag(eventData)) return;
  // The base handles selection and the pressed state; the value then jumps to the pointer without
  // waiting for a drag.
  Selectable::OnPointerDown(eventData);
  UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (MayDrag(eventData)) UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
  eventData.useDragThreshold = false;
}

// An arrow along the slider's axis steps the value only if no neighbour is found that way;
// otherwise the base moves the selection. A slider that is not interactable never steps, but can
// still be left.
void Slider::OnMove(AxisEventData& eventData) {
  if (!isActiveAndEnabled() || !IsInteractable()) {
    Selectable::OnMove(eventData);
    return;
  }
  const float step = wholeNumbers_ ? 1.0f : (maxValue_ - minValue_) * 0.1f;
  const bool horizontal = axis() == 0;
  auto stepBy = [&](float sign) {
    // Reversed sliders flip the sign so the handle follows the arrow: right-to-left, range 0..10,
    // value 5, the left arrow gives 6.
    value(value() + (reverseValue() ? -sign : sign) * step);
    eventData.Use();
  };
  switch (eventData.moveDir) {
    case MoveDirection::Left:
      if (horizontal && !FindSelectableOnLeft()) return stepBy(-1.0f);
      break;
    case MoveDirection::Right:
      if (horizontal && !FindSelectableOnRight()) return stepBy(1.0f);
      break;
    case MoveDirection::Up:
      if (!horizontal && !FindSelectableOnUp()) return stepBy(1.0f);
      break;
    case MoveDirection::Down:
      if (!horizontal && !FindSelectableOnDown()) return stepBy(-1.0f);
      break;
    case MoveDirection::None:
      break;
  }
  Selectable::OnMove(eventData);
}

// In Automatic mode, reporting no neighbour along the slider's own axis is what lets OnMove step
// the value. Across the axis the normal search applies, and so it does in the other modes.
Selectable* Slider::FindSelectableOnLeft() const {
  if (navigation().mode == Navigation::Mode::Automatic && axis() == 0) return nullptr;
  return Selectable::FindSelectableOnLeft();
}

Selectable* Slider::FindSelectableOnRight() const {
  if (navigation().mode == Navigation::Mode::Automatic && axis() == 0) return nullptr;
  return Selectable::FindSelectableOnRight();
}

Selectable* Slider::FindSelectableOnUp() const {
  if (navigation().mode == Navigation::Mode::Automatic && axis() == 1) return nullptr;
  return Selectable::FindSelectableOnUp();
}

Selectable* Slider::FindSelectableOnDown() const {
  if (navigation().mode == Navigation::Mode::Automatic && axis() == 1) return nullptr;
  return Selectable::FindSelectableOnDown();
}

}  // namespace engine
