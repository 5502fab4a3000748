/*
 * Starts an alpha tween on a canvas group through the shared tween manager, or sets the alpha
 * directly when there is no time to spread it over.
 */
#include "engine/ui/canvas/CanvasGroupFade.h"

#include "engine/core/Ref.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/canvas/CanvasGroup.h"

namespace engine {

int32_t FadeCanvasGroup(CanvasGroup* group, float alpha, float seconds, bool unscaledTime) {
  if (!(seconds > 0.0f)) {
    group->alpha(alpha);
    return 0;
  }
  // The callbacks hold and test a Ref instead of the raw pointer, so a group that is gone is not
  // touched.
  Ref<CanvasGroup> target(group);
  TweenSpec<float> fade;
  fade.fromCurrent = [target] { return target ? target->alpha() : 0.0f; };
  fade.to = alpha;
  fade.duration = seconds;
  fade.ease = Ease::OutQuint;
  fade.unscaledTime = unscaledTime;
  fade.owner = group;
  fade.onUpdate = [target](float value) {
    if (target) target->alpha(value);
  };
  return TweenManager::Instance().Start(std::move(fade));
}

}  // namespace engine
