/*
 * Brings up a back-to-top button when its scroll view is far enough down, and scrolls the view up
 * on a click. Start hides the button and then subscribes to the view and the button; from there
 * OnScrolled shows or hides it through IsActive, and ScrollUp moves the view. Slide, fade and
 * scroll keep separate tween ids, so each can be ended by itself.
 */
#include "ui/shell/ScrollToTop.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/rect/RectTransform.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(ScrollToTop) {
  engine::RegisterClass<ScrollToTop>("Quorvanta.UI.ScrollToTop", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("scrollRect", &ScrollToTop::scrollRect);
}

engine::CanvasGroup* ScrollToTop::Group() {
  engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
  if (group == nullptr) group = sceneObject()->AddComponent<engine::CanvasGroup>();
  return group;
}

void ScrollToTop::Start() {
  button = GetComponent<engine::Button>();
  IsActive(false);
  if (engine::ScrollRect* view = scrollRect.get())
    view->onValueChanged.AddListener(this, [this](engine::Vector2 value) { OnScrolled(value); });
  if (engine::Button* b = button.get()) b->onClick.AddListener(this, [this] { ScrollUp(); });
}

void ScrollToTop::OnScrolled(engine::Vector2 position) {
  const float vertical = position.y;
  // The vertical position is 1 at the top. The gap between the limits stops flicker: at 0.65 the
  // button appears, at 0.75 it keeps its state, at 0.85 it goes. Testing shown keeps further
  // scroll events from restarting the tweens.
  if (vertical < kShowBelow && !shown) {
    IsActive(true);
  } else if (vertical > kHideAbove && shown) {
    IsActive(false);
  }
}

void ScrollToTop::IsActive(bool active) {
  shown = active;
  auto& tweens = engine::TweenManager::Instance();
  tweens.End(moveTween_, false);
  tweens.End(fadeTween_, false);
  auto* rect = dynamic_cast<engine::RectTransform*>(transform());
  engine::CanvasGroup* group = Group();
  if (rect != nullptr) {
    // x is pinned to -20 while y stays, so the slide starts where the button stands, even halfway
    // through an earlier one.
    rect->anchoredPosition(engine::Vector2(-20.0f, rect->anchoredPosition().y));
    engine::Ref<engine::RectTransform> moved(rect);
    engine::TweenSpec<float> move;
    move.from = rect->anchoredPosition().y;
    move.to = active ? 20.0f : -60.0f;
    move.duration = kSeconds;
    move.ease = engine::Ease::OutQuint;
    move.owner = this;
    move.onUpdate = [moved](float y) {
      if (moved) moved->anchoredPosition(engine::Vector2(moved->anchoredPosition().x, y));
    };
    moveTween_ = tweens.Start(std::move(move));
  }
  engine::Ref<engine::CanvasGroup> faded(group);
  engine::TweenSpec<float> fade;
  fade.from = group->alpha();
  fade.to = active ? 1.0f : 0.0f;
  fade.duration = kSeconds;
  fade.ease = engine::Ease::OutQuint;
  fade.owner = this;
  fade.onUpdate = [faded](float value) {
    if (faded) faded->alpha(value);
  };
  fadeTween_ = tweens.Start(std::move(fade));
  // Input switches at once while the fade still runs, so a button on its way out takes no click.
  group->interactable(active);
  group->blocksRaycasts(active);
}

void ScrollToTop::ScrollUp() {
  engine::ScrollRect* view = scrollRect.get();
  if (view == nullptr) return;
  auto& tweens = engine::TweenManager::Instance();
  // IsActive does not end this tween, so the scroll carries on to 1 if the button hides on the
  // way.
  tweens.End(scrollTween_, false);
  engine::Ref<engine::ScrollRect> scrolled(view);
  engine::TweenSpec<float> spec;
  spec.from = view->verticalNormalizedPosition();
  spec.to = 1.0f;
  spec.duration = kSeconds;
  spec.ease = engine::Ease::OutQuint;
  spec.owner = this;
  spec.onUpdate = [scrolled](float value) {
    if (scrolled) scrolled->verticalNormalizedPosition(value);
  };
  scrollTween_ = tweens.Start(std::move(spec));
}

void ScrollToTop::RemapRefs(const engine::RefRemap& remap) {
  remap(scrollRect);
  remap(button);
}

}  // namespace Quorvanta::UI
