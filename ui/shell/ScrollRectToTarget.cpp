/*
 * Slides a scroll view's content until a chosen child is in sight. ScrollTo starts ScrollRoutine,
 * which waits a frame, compares the world corners of target and viewport, and hands the new
 * content position to a tween. Awake has to run first, since it fills the scrollRect that the
 * routine reads.
 */
#include "ui/shell/ScrollRectToTarget.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/TweenManager.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(ScrollRectToTarget) {
  engine::RegisterClass<ScrollRectToTarget>("Quorvanta.UI.ScrollRectToTarget", kSystemModule,
                                            registry)
      .Base<engine::Behaviour>()
      .Field("scrollRect", &ScrollRectToTarget::scrollRect);
}

void ScrollRectToTarget::Awake() {
  engine::ScrollRect* view = GetComponent<engine::ScrollRect>();
  if (view == nullptr) view = sceneObject()->AddComponent<engine::ScrollRect>();
  scrollRect = view;
}

void ScrollRectToTarget::ScrollTo(engine::RectTransform* target, float delay, float add) {
  if (!sceneObject()->activeInHierarchy() || target == nullptr) return;
  StartRoutine(ScrollRoutine(engine::Ref<engine::RectTransform>(target), delay, add));
}

engine::Routine ScrollRectToTarget::ScrollRoutine(engine::Ref<engine::RectTransform> target,
                                                  float delay, float add) {
  co_await engine::Wait::NextFrame();
  engine::ScrollRect* view = scrollRect.get();
  engine::RectTransform* viewport = view ? view->viewport() : nullptr;
  engine::RectTransform* content = view ? view->content() : nullptr;
  // Target or view may have gone during the wait, so they are tested here; a null ends the routine
  // before the running tween is touched.
  if (viewport == nullptr || content == nullptr || target.get() == nullptr) co_return;
  const auto port = viewport->GetWorldCorners();
  const auto item = target->GetWorldCorners();
  const float L = port[0].x, B = port[0].y, R = port[2].x, T = port[2].y;
  const float l = item[0].x, b = item[0].y, r = item[2].x, t = item[2].y;
  engine::Vector2 position = content->anchoredPosition();
  // An axis moves only if both target edges lie past the viewport's in the same direction; a
  // target inside, or overhanging both sides, leaves it alone. With T = 400, t = 430, B = 0, b =
  // 380 and add = 0, y drops by 30 + 5 = 35.
  if (l < L && r < R) {
    position.x += (L - l) + 5.0f;
  } else if (l > L && r > R) {
    position.x -= (r - R) + 5.0f;
  }
  if (t > T && b > B) {
    position.y -= (t - T) + 5.0f + add;
  } else if (t < T && b < B) {
    position.y += (B - b) + 5.0f + add;
  }
  auto& tweens = engine::TweenManager::Instance();
  // Ending the previous tween keeps two of them from writing the content's position at once.
  tweens.End(scrollTween, false);
  engine::Ref<engine::RectTransform> moved(content);
  engine::TweenSpec<engine::Vector2> spec;
  spec.from = content->anchoredPosition();
  spec.to = position;
  spec.duration = kScrollSeconds;
  spec.delay = delay;
  spec.ease = engine::Ease::OutQuint;
  spec.owner = this;
  // The tween outlives this routine, so it skips the write once the content is gone.
  spec.onUpdate = [moved](engine::Vector2 value) {
    if (moved) moved->anchoredPosition(value);
  };
  scrollTween = tweens.Start(std::move(spec));
}

void ScrollRectToTarget::RemapRefs(const engine::RefRemap& remap) {
  remap(scrollRect);
}

}  // namespace Quorvanta::UI
