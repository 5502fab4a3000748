#include "resource_ui/bar/ResourceBarPopup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/rect/RectTransform.h"
#include "navigation/Helpers.h"
#include "ui/shell/MainUIManager.h"

namespace Quorvanta::UI::ResourceUI::ResourceBarPopup {

float FlatHeightLimit() {
  float scale = 1.0f;
  if (MainUIManager* main = MainUIManager::Instance()) scale = main->scaleFactor();
  if (!(scale > 0.0f) || !std::isfinite(scale)) scale = 1.0f;
  return static_cast<float>(engine::Screen::height()) / scale - 70.0f;
}

float ClampOpenHeight(float height) {
  if (VR::Helpers::isVR()) return height;
  return std::clamp(height, 0.0f, std::max(0.0f, FlatHeightLimit()));
}

void StopTweens(std::vector<int32_t>& tweens) {
  engine::TweenManager& manager = engine::TweenManager::Instance();
  for (int32_t id : tweens)
    manager.End(id, false);
  tweens.clear();
}

float Height(const engine::RectTransform* popup) {
  return popup != nullptr ? popup->rect().height : 0.0f;
}

void SetHeight(engine::RectTransform* popup, float height) {
  if (popup != nullptr)
    popup->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
}

void Raise(engine::SceneObject* popup) {
  if (popup == nullptr) return;
  popup->SetActive(true);
  auto* canvas = popup->GetComponent<engine::Canvas>();
  if (canvas == nullptr) canvas = popup->AddComponent<engine::Canvas>();
  canvas->overrideSorting(true);
  canvas->sortingOrder(kSortingOrder);
}

void Animate(const Motion& motion, std::vector<int32_t>& tweens, bool withAlpha) {
  engine::TweenManager& manager = engine::TweenManager::Instance();
  engine::RectTransform* popup = motion.popup;
  engine::TweenSpec<float> height;
  height.from = motion.fromHeight;
  height.to = motion.toHeight;
  height.duration = motion.duration;
  height.ease = engine::Ease::OutQuint;
  height.unscaledTime = true;
  height.owner = motion.owner;
  auto step = motion.onStep;
  height.onUpdate = engine::Delegate<float>(popup, [popup, step](float value) {
    SetHeight(popup, value);
    if (step) step(value);
  });
  if (motion.onComplete) height.onComplete = engine::Delegate<>(popup, motion.onComplete);
  tweens.push_back(manager.Start(std::move(height)));
  if (!withAlpha || motion.fader == nullptr) return;
  engine::CanvasGroup* fader = motion.fader;
  engine::TweenSpec<float> alpha;
  alpha.from = fader->alpha();
  alpha.to = motion.opening ? 1.0f : 0.0f;
  alpha.duration = motion.duration;
  alpha.ease = engine::Ease::OutQuint;
  alpha.unscaledTime = true;
  alpha.owner = motion.owner;
  alpha.onUpdate = engine::Delegate<float>(fader, [fader](float value) { fader->alpha(value); });
  tweens.push_back(manager.Start(std::move(alpha)));
}

}  // namespace Quorvanta::UI::ResourceUI::ResourceBarPopup
