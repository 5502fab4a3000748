/*
 * Carries a pop-up from a switch change to running tweens. BeginToggle settles the switch and
 * stops the old tweens, LayOutFrame sizes the contents, ToggleMotion describes the movement and
 * Animate starts it. The tween ids live in the caller's vector, and Animate only appends to it, so
 * earlier tweens have to be stopped first or two would drive the same height.
 */
#include "resource_ui/bar/ResourceBarPopup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/shell/MainUIManager.h"

namespace Quorvanta::UI::ResourceUI::ResourceBarPopup {

float FlatHeightLimit() {
  float scale = 1.0f;
  if (MainUIManager* main = MainUIManager::Instance()) scale = main->scaleFactor();
  // The negated comparison also catches NaN, which fails every ordering test; infinity passes it
  // and is caught by the second check.
  if (!(scale > 0.0f) || !std::isfinite(scale)) scale = 1.0f;
  // A screen 1080 high at scale 2 gives 540 - 70 = 470.
  return static_cast<float>(engine::Screen::height()) / scale - 70.0f;
}

float ClampOpenHeight(float height) {
  if (engine::Application::isVR()) return height;
  // The inner maximum keeps the upper bound from dropping below the lower one, for which
  // std::clamp is undefined: a screen 100 high at scale 2 gives -20, raised to 0.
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
  // A canvas sorted on its own is cast on its own: without a raycaster of its own no
  // pointer reaches the pop-up's tiles.
  if (popup->GetComponent<engine::GraphicRaycaster>() == nullptr)
    popup->AddComponent<engine::GraphicRaycaster>();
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
  // The update step runs after this call has returned, so it holds its own copies of the pop-up
  // pointer and callback instead of referring to `motion`.
  auto step = motion.onStep;
  height.onUpdate = engine::Delegate<float>(popup, [popup, step](float value) {
    // The height is applied before the callback, which therefore sees the pop-up at its new size.
    SetHeight(popup, value);
    if (step) step(value);
  });
  if (motion.onComplete) height.onComplete = engine::Delegate<>(popup, motion.onComplete);
  tweens.push_back(manager.Start(std::move(height)));
  if (!withAlpha || motion.fader == nullptr) return;
  engine::CanvasGroup* fader = motion.fader;
  engine::TweenSpec<float> alpha;
  // Starting from the present alpha lets a fade that was cut short turn round without a jump.
  alpha.from = fader->alpha();
  alpha.to = motion.opening ? 1.0f : 0.0f;
  alpha.duration = motion.duration;
  alpha.ease = engine::Ease::OutQuint;
  alpha.unscaledTime = true;
  alpha.owner = motion.owner;
  alpha.onUpdate = engine::Delegate<float>(fader, [fader](float value) { fader->alpha(value); });
  tweens.push_back(manager.Start(std::move(alpha)));
}

bool BeginToggle(engine::Toggle* toggle, bool isOn, std::vector<int32_t>& tweens) {
  if (toggle != nullptr && toggle->isOn() != isOn) {
    // The caller has to stop when this returns false, because the switch's change handler carries
    // the change through; by then the states match and that call passes the test above. A null
    // switch goes straight on.
    toggle->isOn(isOn);
    return false;
  }
  StopTweens(tweens);
  return true;
}

float LayOutFrame(engine::ScrollRect* scroll, engine::RectTransform* header, float listHeight) {
  using engine::RectTransform;
  if (scroll != nullptr) {
    // The negative y lowers the top edge of the scroll view by the header's height, so the two do
    // not overlap.
    static_cast<RectTransform*>(scroll->transform())
        ->offsetMax(engine::Vector2(0.0f, -kHeaderHeight));
    if (RectTransform* content = scroll->content())
      content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, listHeight);
  }
  if (header != nullptr)
    header->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 0.0f, kHeaderHeight);
  return listHeight + kHeaderHeight;
}

Motion ToggleMotion(engine::RectTransform* popup, engine::CanvasGroup* fader,
                    const engine::Object* owner, bool isOn, float openHeight, bool fromZero) {
  if (isOn && popup != nullptr) Raise(popup->sceneObject());
  Motion motion;
  motion.popup = popup;
  motion.fader = fader;
  motion.owner = owner;
  motion.opening = isOn;
  // `fromZero` matters only when opening; a closing pop-up shrinks from its current height, even
  // if it was still growing.
  motion.fromHeight = isOn && fromZero ? 0.0f : Height(popup);
  motion.toHeight = isOn ? openHeight : 0.0f;
  motion.duration = isOn ? kOpenSeconds : kCloseSeconds;
  if (fader != nullptr) {
    // Set before the tweens start, so a closing pop-up stops taking clicks at once and not when
    // its fade ends.
    fader->blocksRaycasts(isOn);
    fader->interactable(isOn);
  }
  return motion;
}

}  // namespace Quorvanta::UI::ResourceUI::ResourceBarPopup
