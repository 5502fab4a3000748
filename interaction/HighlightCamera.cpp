/*
 * Hands the renderers that input devices are highlighting to an outline effect on the same camera.
 * Start adds the effect, configured but switched off; each LateUpdate rebuilds its renderer list
 * from the touch slots, copies the colours and decides whether it runs. Without a camera outline_
 * stays empty and LateUpdate returns at once.
 */
#include "interaction/HighlightCamera.h"

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "interaction/HighlightEffect.h"
#include "interaction/IInteractable.h"
#include "interaction/OutlineManager.h"
#include "interaction/SelectionOutline.h"

namespace Quorvanta::InteractionSystem {

void HighlightCamera::Start() {
  auto* camera = sceneObject()->GetComponent<engine::Camera>();
  if (camera == nullptr) return;
  camera->depthTextureMode = engine::DepthTextureMode::None;
  // No tagged occluders: the scene's depth tells the shown parts from the hidden ones.
  auto* fx = sceneObject()->AddComponent<SelectionOutline>();
  fx->m_occludersTag = "";
  // Clearing the list as well covers occluders gathered before the tag was changed.
  fx->m_occluders.clear();
  fx->m_fillType = FillType::Outline;
  fx->m_selectionType = HighlightType::Glow;
  fx->m_sortingType = SortingType::DepthFilter;
  fx->enabled(false);
  outline_ = fx;
}

void HighlightCamera::LateUpdate() {
  SelectionOutline* fx = outline_.get();
  if (fx == nullptr) return;
  std::vector<engine::Ref<engine::Renderer>> renderers;
  for (const DeviceTouchHighlight& slot : OutlineManager::touchHighlights()) {
    if (slot.target == nullptr) continue;
    // Renderers that are not visible or sit on static objects are left out, so a target made only
    // of these leaves the effect off.
    for (engine::Renderer* renderer : slot.target->Highlights())
      if (renderer != nullptr && renderer->isVisible() && !renderer->sceneObject()->isStatic)
        renderers.emplace_back(renderer);
  }
  // HighlightsFX paints its first renderer in m_correctColor and the others in m_incorrectColor;
  // equal values keep all parts of a selection alike. Copying them every frame lets a changed
  // setting show at once.
  fx->m_correctColor = highlightColor;
  fx->m_incorrectColor = highlightColor;
  fx->obscuredOutlineColor = obscuredOutlineColor;
  fx->obscuredGeometryColor = obscuredGeometryColor;
  // The local list is moved from here on, so the test that follows must read the effect's own
  // list.
  fx->objectRenderers = std::move(renderers);
  // With nothing selected the effect stays off, so a frame costs no mask or blur.
  fx->enabled(!fx->objectRenderers.empty());
}

QV_REGISTER_TYPES(HighlightCamera) {
  engine::RegisterClass<HighlightCamera>("Quorvanta.InteractionSystem.HighlightCamera",
                                         kSystemModule, registry)
      .Field("highlightColor", &HighlightCamera::highlightColor)
      .Field("obscuredOutlineColor", &HighlightCamera::obscuredOutlineColor)
      .Field("obscuredGeometryColor", &HighlightCamera::obscuredGeometryColor)
      .Field("highlightThickness", &HighlightCamera::highlightThickness)
      .Field("wireHighlightThickness", &HighlightCamera::wireHighlightThickness)
      .Field("mergeAngle", &HighlightCamera::mergeAngle);
}

}  // namespace Quorvanta::InteractionSystem
