#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/EngineEvent.h"
#include "engine/core/Ref.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/layout/LayoutElement.h"

namespace Quorvanta::UI {

// A panel that widens while on or hovered: a collapsed one widens after the pointer has
// rested on it for 2 s and narrows when it leaves; a press pins it open or closed.
class ToggleWidth : public engine::Behaviour,
                    public engine::IPointerDownHandler,
                    public engine::ISelectHandler,
                    public engine::IPointerEnterHandler,
                    public engine::IPointerExitHandler {
 public:
  QV_CLONEABLE(ToggleWidth)

  static constexpr float kSeconds = 0.5f;
  static constexpr float kHoverDelay = 2.0f;

  engine::Ref<engine::LayoutElement> layoutElement;
  float minWidth = 60.0f;
  float maxWidth = 240.0f;
  bool _isOn = true;
  bool isHovered = false;
  engine::EngineEvent<bool> onStateChange;

  bool isOn() const { return _isOn; }
  virtual void Toggle();
  void Toggle(bool isOn);
  void HoverTimer();

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnSelect(engine::BaseEventData& eventData) override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;

  void Awake() override;
  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  void Flip();
  engine::Routine HoverAfterDelay();
  int32_t tween_ = -1;
};

}  // namespace Quorvanta::UI
