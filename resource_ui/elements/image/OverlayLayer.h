#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {
class CanvasGroup;
}

namespace Quorvanta::UI::ResourceUI {

// One named layer of overlays (the object's name is the layer's), fading in and out as a
// whole. Layers are drawn in ascending order.
class OverlayLayer : public engine::UIBehaviour {
 public:
  QV_CLONEABLE(OverlayLayer)
  static constexpr float kFadeSeconds = 0.5f;

  engine::Ref<engine::CanvasGroup> canvasGroup;
  // The running fade, -1 when none.
  int32_t tween = -1;
  int32_t layerOrder = 0;

  // Alpha above 0.
  bool isVisible() const;
  // Stores the order, stretches the layer over its parent and takes or adds the fader.
  void Init(int32_t order);
  // Fades to shown or hidden when that differs from isVisible; takes clicks (or stops
  // taking them) at once either way.
  void SetVisible(bool visible);

  void RemapRefs(const engine::RefRemap& remap) override;
};

}  // namespace Quorvanta::UI::ResourceUI
