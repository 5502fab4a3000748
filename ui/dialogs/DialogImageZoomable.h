#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "ui/dialogs/DialogImage.h"

namespace Quorvanta::UI {

// An image dialog with a zoom button that switches between the fitted size and twice it.
class DialogImageZoomable : public DialogImage {
 public:
  QV_CLONEABLE(DialogImageZoomable)
  void RemapRefs(const engine::RefRemap& remap) override;

  static constexpr const char* zoomRoute = "Zoom";
  static constexpr int32_t m_MaxZoom = 5;
  static constexpr float m_ZoomMultiplier = 0.2f;

  engine::Ref<engine::SceneObject> m_ZoomButton;
  int32_t m_ZoomLevel = 0;
  float m_DefaultWidth = 0.0f;
  float m_DefaultHeight = 0.0f;

  using DialogImage::Initialize;
  void Initialize(engine::Texture* texture) override;
  void Zoom();

 protected:
  void MeasureImage() override;
};

}  // namespace Quorvanta::UI
