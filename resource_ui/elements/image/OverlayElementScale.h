#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/events/EventHandlers.h"

namespace Quorvanta::UI::ResourceUI {

class OverlayElementView;

// The drag handle that resizes an overlay: every 10 pixels of movement past the last step
// add or take one square on that axis.
class OverlayElementScale : public engine::Behaviour,
                            public engine::IBeginDragHandler,
                            public engine::IDragHandler,
                            public engine::IEndDragHandler {
 public:
  QV_CLONEABLE(OverlayElementScale)
  static constexpr float kStepPixels = 10.0f;

  engine::Ref<OverlayElementView> overlayElement;
  float xScale = 0.0f;
  float yScale = 0.0f;
  bool scaling = false;

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  void RemapRefs(const engine::RefRemap& remap) override;
};

}  // namespace Quorvanta::UI::ResourceUI
