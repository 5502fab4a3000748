/*
 * Fades a canvas group in and out as a veil over a window. Awake leaves it transparent and inert,
 * Show stores a callback and starts the fade, and a click runs Hide, which calls that callback
 * before fading out. WindowExtensions finds the blocker under a window's rectangle and drives it
 * through Show.
 */
#include "ui/shell/WindowBlocker.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/shell/IWindow.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(WindowBlocker) {
  engine::RegisterClass<WindowBlocker>("Quorvanta.UI.WindowBlocker", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("canvasGroup", &WindowBlocker::canvasGroup);
}

void WindowBlocker::Awake() {
  engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
  if (group == nullptr) group = sceneObject()->AddComponent<engine::CanvasGroup>();
  canvasGroup = group;
  group->alpha(0.0f);
  group->blocksRaycasts(false);
  group->interactable(false);
}

bool WindowBlocker::interactable() const {
  const engine::CanvasGroup* group = canvasGroup.get();
  return group != nullptr && group->interactable();
}

void WindowBlocker::Show(engine::Delegate<> callbackValue, bool show) {
  callback = std::move(callbackValue);
  engine::CanvasGroup* group = canvasGroup.get();
  if (group == nullptr) return;
  auto& tweens = engine::TweenManager::Instance();
  // The running fade is ended first, so that two tweens do not write the same alpha. The new one
  // starts from whatever alpha the group has then.
  tweens.End(tween_, false);
  // The tween's functions hold a Ref instead of the raw pointer, because the group may be
  // destroyed during the fade; an update then does nothing.
  engine::Ref<engine::CanvasGroup> target(group);
  engine::TweenSpec<float> spec;
  spec.fromCurrent = [target] { return target ? target->alpha() : 0.0f; };
  spec.to = show ? 1.0f : 0.0f;
  spec.duration = kFadeSeconds;
  spec.ease = engine::Ease::OutQuint;
  spec.owner = this;
  spec.onUpdate = [target](float value) {
    if (target) target->alpha(value);
  };
  tween_ = tweens.Start(std::move(spec));
  // Input switches at once, not when the fade ends: a veil that is fading out already lets clicks
  // through.
  group->blocksRaycasts(show);
  group->interactable(show);
  transform()->SetAsLastSibling();
}

void WindowBlocker::Hide() {
  // The callback may show the blocker again: take it first.
  engine::Delegate<> stored = std::move(callback);
  // Emptied explicitly, so that nothing depends on what the move leaves behind.
  callback = {};
  if (stored) stored();
  Show({}, false);
}

void WindowBlocker::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  Hide();
}

void WindowBlocker::RemapRefs(const engine::RefRemap& remap) {
  remap(canvasGroup);
}

void WindowExtensions::ShowBlocker(IWindow* window, engine::Delegate<> callback, bool show) {
  if (window == nullptr || window->rectTransform() == nullptr) return;
  const engine::SceneObject* object = window->rectTransform()->sceneObject();
  if (auto* blocker = object->GetComponentInChildren<WindowBlocker>(true))
    blocker->Show(std::move(callback), show);
}

void WindowExtensions::HideBlocker(IWindow* window) {
  ShowBlocker(window, {}, false);
}

}  // namespace Quorvanta::UI
