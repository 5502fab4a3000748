#pragma once

#include <cstdint>

#include "engine/core/EngineEvent.h"
#include "engine/core/Ref.h"
#include "engine/ui/controls/Selectable.h"

namespace engine {

class RectTransform;

// A value between `minValue` and `maxValue` (whole numbers when asked), shown by the
// fill rectangle's anchors and the handle's, and set by pressing or dragging along the
// handle's (or the fill's) container, or by the arrow keys along its direction (a tenth
// of the range, or 1 for whole numbers). Setting the value raises `onValueChanged` when
// it changes.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction : int32_t {
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3
  };

  Slider() = default;
  Slider(const Slider& other);
  QV_CLONEABLE(Slider)
  void RemapRefs(const RefRemap& remap) override;

  RectTransform* fillRect() const { return fillRect_.get(); }
  void fillRect(RectTransform* value);
  RectTransform* handleRect() const { return handleRect_.get(); }
  void handleRect(RectTransform* value);
  Direction direction() const { return direction_; }
  void direction(Direction value);
  float minValue() const { return minValue_; }
  void minValue(float value);
  float maxValue() const { return maxValue_; }
  void maxValue(float value);
  bool wholeNumbers() const { return wholeNumbers_; }
  void wholeNumbers(bool value);
  float value() const;
  void value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void normalizedValue(float v);
  EngineEvent<float> onValueChanged;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnMove(AxisEventData& eventData) override;
  Selectable* FindSelectableOnLeft() const override;
  Selectable* FindSelectableOnRight() const override;
  Selectable* FindSelectableOnUp() const override;
  Selectable* FindSelectableOnDown() const override;

  void OnEnable() override;

 private:
  int axis() const;
  bool reverseValue() const;
  float ClampValue(float v) const;
  void Set(float v, bool sendCallback);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& eventData);
  bool MayDrag(const PointerEventData& eventData) const;

  Ref<RectTransform> fillRect_;
  Ref<RectTransform> handleRect_;
  Direction direction_ = Direction::LeftToRight;
  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
};

}  // namespace engine
