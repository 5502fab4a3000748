#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "guides/tours/InteractionHelperController.h"
#include "guides/tours/TourHighlight.h"

namespace Quorvanta::UI::ResourceUI::InteractionHelper {

// The tour highlight drawn on the UI root: the circle and rectangle cut-outs, which write
// the stencil without drawing, and the half-black shade drawn everywhere else. It follows
// the controller's highlight each frame, running the animations the controller asked for,
// and ends the controller's hide fade when its own fade ends.
class TourHighlightView : public engine::Behaviour {
 public:
  QV_CLONEABLE(TourHighlightView)

  static constexpr const char* kCircleName = "Highlight Cutout Circle";
  static constexpr const char* kRectangleName = "Highlight Cutout Rectangle";
  static constexpr const char* kShadeName = "Screen Shade";
  static constexpr int32_t kSortingOrder = 400;

  engine::Ref<engine::RectTransform> circle;
  engine::Ref<engine::RectTransform> rectangle;
  engine::Ref<engine::RectTransform> shade;
  engine::Ref<engine::CanvasGroup> canvGrp;
  engine::Ref<engine::Image> shadeImg;

  // Builds the three objects under `root` (hidden).
  void Build(engine::Transform* root);
  // Applies the controller's highlight when it changed since the last call.
  void Sync(const InteractionHelperController::Highlight& highlight);
  void LateUpdate() override;

  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  void Animate(const InteractionHelperController::HighlightTween& tween,
               const HighlightLayout& layout, float alpha);
  void SetActive(bool on);
  std::vector<int32_t> running_;
  InteractionHelperController::Highlight seen_;
  bool synced_ = false;
  bool comingUp_ = false;
};

}  // namespace Quorvanta::UI::ResourceUI::InteractionHelper
