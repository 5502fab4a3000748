#pragma once

#include <cstdint>

#include "engine/core/EngineEvent.h"
#include "engine/core/Ref.h"
#include "engine/ui/controls/Selectable.h"

namespace engine {

class RectTransform;

// A handle of `size` (a fraction of its container) at a position `value` (0..1), in
// `numberOfSteps` steps when above 1. Dragging the handle and the arrow keys set the
// value; setting it raises `onValueChanged` when it changes.
class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
 public:
  enum class Direction : int32_t {
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3
  };

  Scrollbar() = default;
  Scrollbar(const Scrollbar& other);
  QV_CLONEABLE(Scrollbar)
  void RemapRefs(const RefRemap& remap) override;

  RectTransform* handleRect() const { return handleRect_.get(); }
  void handleRect(RectTransform* value);
  Direction direction() const { return direction_; }
  void direction(Direction value);
  float value() const;
  void value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float size() const { return size_; }
  void size(float value);
  int32_t numberOfSteps() const { return numberOfSteps_; }
  // Clamped to 0..11.
  void numberOfSteps(int32_t value);
  EngineEvent<float> onValueChanged;

  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnMove(AxisEventData& eventData) override;
  void OnEnable() override;

 private:
  int axis() const;
  bool reverseValue() const;
  void Set(float v, bool sendCallback);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& eventData);
  bool MayDrag(const PointerEventData& eventData) const;

  Ref<RectTransform> handleRect_;
  Direction direction_ = Direction::LeftToRight;
  float value_ = 0.0f;
  float size_ = 0.2f;
  int32_t numberOfSteps_ = 0;
  Vector2 offset_;
};

}  // namespace engine
