/*
 * Shows a progress value by moving the right anchor of a fill rectangle, either at once or through
 * a tween. SetProgress stores the clamped target and ends the running tween before it starts
 * another, so two tweens do not compete for the fill. The value on screen is not stored: it is
 * read back from the fill's anchor, so a new animation starts from what is drawn.
 */
#include "resource_ui/elements/image/LinearProgressIndicator.h"

#include <algorithm>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/rect/RectTransform.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(LinearProgressIndicator) {
  engine::RegisterClass<LinearProgressIndicator>("Quorvanta.UI.ResourceUI.LinearProgressIndicator",
                                                 kSystemModule, registry);
}

void LinearProgressIndicator::SetProgress(float value, bool animate) {
  progress_ = std::clamp(value, 0.0f, 1.0f);
  auto& tweens = engine::TweenManager::Instance();
  if (tween_ > 0) tweens.End(tween_, false);
  tween_ = -1;
  if (!animate) {
    ShowFill(progress_);
    return;
  }
  engine::TweenSpec<float> spec;
  spec.from = shownProgress();
  spec.to = progress_;
  spec.duration = kAnimationSeconds;
  spec.ease = engine::Ease::OutQuint;
  spec.unscaledTime = true;
  spec.owner = this;
  engine::Ref<LinearProgressIndicator> self(this);
  spec.onUpdate = engine::Delegate<float>([self](float shown) {
    if (self) self->ShowFill(shown);
  });
  tween_ = tweens.Start(std::move(spec));
}

float LinearProgressIndicator::shownProgress() const {
  // Without a fill the start value equals the target.
  return fill ? fill->anchorMax().x : progress_;
}

void LinearProgressIndicator::Show() {
  sceneObject()->SetActive(true);
}

void LinearProgressIndicator::Hide() {
  sceneObject()->SetActive(false);
}

void LinearProgressIndicator::ShowFill(float value) {
  engine::RectTransform* rect = fill.get();
  if (rect == nullptr) return;
  // Anchors carry the value and the offsets stay zero: 0.4 spans (0, 0) to (0.4, 1) of the parent,
  // whatever its width.
  rect->anchorMin(engine::Vector2(0.0f, 0.0f));
  rect->anchorMax(engine::Vector2(value, 1.0f));
  rect->offsetMin(engine::Vector2(0.0f, 0.0f));
  rect->offsetMax(engine::Vector2(0.0f, 0.0f));
}

void LinearProgressIndicator::RemapRefs(const engine::RefRemap& remap) {
  UIBehaviour::RemapRefs(remap);
  remap(fill);
}

}  // namespace Quorvanta::UI::ResourceUI
