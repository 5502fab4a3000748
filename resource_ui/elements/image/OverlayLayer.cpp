/*
 * Fades a whole layer of overlays through the alpha of one CanvasGroup and switches its clicks
 * with it. Init has to run before SetVisible, which does nothing without the group. The id of the
 * running fade is kept in `tween`, so that a new fade can end the one before it.
 */
#include "resource_ui/elements/image/OverlayLayer.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/rect/RectTransform.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(OverlayLayer) {
  engine::RegisterClass<OverlayLayer>("Quorvanta.UI.ResourceUI.OverlayLayer", kSystemModule,
                                      registry);
}

// A layer without a group counts as visible, as nothing dims it.
bool OverlayLayer::isVisible() const {
  return canvasGroup ? canvasGroup->alpha() > 0.0f : true;
}

void OverlayLayer::Init(int32_t order) {
  layerOrder = order;
  if (auto* rect = rectTransform()) {
    rect->anchorMin(engine::Vector2(0.0f, 0.0f));
    rect->anchorMax(engine::Vector2(1.0f, 1.0f));
    rect->pivot(engine::Vector2(0.5f, 0.5f));
    rect->offsetMin(engine::Vector2(0.0f, 0.0f));
    rect->offsetMax(engine::Vector2(0.0f, 0.0f));
  }
  engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
  if (group == nullptr) group = sceneObject()->AddComponent<engine::CanvasGroup>();
  canvasGroup = group;
}

void OverlayLayer::SetVisible(bool visible) {
  engine::CanvasGroup* group = canvasGroup.get();
  if (group == nullptr) return;
  if (visible != isVisible()) {
    auto& tweens = engine::TweenManager::Instance();
    // Two fades running at once would both write the alpha.
    if (tween > 0) tweens.End(tween, false);
    engine::TweenSpec<float> spec;
    // Starting from the present alpha avoids a jump: a layer hidden while at 0.4 goes from 0.4 to
    // 0, still over the full kFadeSeconds.
    spec.from = group->alpha();
    spec.to = visible ? 1.0f : 0.0f;
    spec.duration = kFadeSeconds;
    spec.ease = engine::Ease::OutQuint;
    // Lets the fade run on while scaled time is stopped.
    spec.unscaledTime = true;
    spec.owner = this;
    engine::Ref<engine::CanvasGroup> held(group);
    spec.onUpdate = engine::Delegate<float>([held](float alpha) {
      if (held) held->alpha(alpha);
    });
    engine::Ref<OverlayLayer> self(this);
    spec.onComplete = engine::Delegate<>([self] {
      if (self) self->tween = -1;
    });
    tween = tweens.Start(std::move(spec));
  }
  group->blocksRaycasts(visible);
  group->interactable(visible);
}

void OverlayLayer::RemapRefs(const engine::RefRemap& remap) {
  UIBehaviour::RemapRefs(remap);
  remap(canvasGroup);
}

}  // namespace Quorvanta::UI::ResourceUI
