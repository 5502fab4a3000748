#include "interaction/InteractionHighlight.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenManager.h"

namespace Quorvanta::InteractionSystem {

void InteractionHighlight::BeginBlink() {
  if (isActive) EndBlink();
  isActive = true;
  if (assetHighlight) {
    if (!meshRenderer) meshRenderer = GetComponent<engine::Renderer>();
    // The rest colour is the material's own, read before the hint first paints it.
    if (!originalTaken_ && meshRenderer && meshRenderer->material() != nullptr) {
      originalColor = meshRenderer->material()->color();
      originalTaken_ = true;
    }
  } else if (meshRenderer) {
    meshRenderer->sceneObject()->SetActive(true);
  } else if (!noShellLogged_) {
    noShellLogged_ = true;
    engine::Log::Warning("The highlight on " + name() + " has no renderer to colour", this);
  }
  currentColor = startColor;
  if (blinkRate > 0.0f) {
    blink_ = engine::Delegate<>(this, [this] { BlinkStep(); });
    InvokeRepeating(blink_, delay, blinkRate);
  } else {
    if (!steadyLogged_) {
      steadyLogged_ = true;
      engine::Log::Warning("The highlight on " + name() +
                               " has no blink rate above 0; it shows steady in its end colour",
                           this);
    }
    currentColor = endColor;
  }
  if (sceneObject()->activeInHierarchy()) StartRoutine(ColourRoutine());
}

void InteractionHighlight::BlinkStep() {
  marchToHighlight = !marchToHighlight;
  engine::TweenSpec<engine::Color> spec;
  spec.from = currentColor;
  spec.to = marchToHighlight ? endColor : (assetHighlight ? originalColor : startColor);
  spec.duration = blinkRate;
  spec.unscaledTime = true;
  spec.ease = engine::Tween::ToEase(tweenType);
  spec.onUpdate =
      engine::Delegate<engine::Color>(this, [this](engine::Color c) { currentColor = c; });
  spec.owner = this;
  tweenID = engine::TweenManager::Instance().Start(std::move(spec));
}

engine::Routine InteractionHighlight::ColourRoutine() {
  Paint(engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
  co_await engine::Wait::SecondsRealtime(delay);
  Paint(assetHighlight ? originalColor : startColor);
  while (isActive) {
    co_await engine::Wait::EndOfFrame();
    if (!isActive) break;
    Paint(currentColor);
  }
  Paint(originalColor);
}

void InteractionHighlight::Paint(const engine::Color& colour) {
  if (!meshRenderer) return;
  if (engine::Material* material = meshRenderer->material()) material->color(colour);
}

void InteractionHighlight::EndBlink() {
  if (!isActive) return;
  isActive = false;
  currentColor = startColor;
  if (blink_ && IsInvoking(blink_)) {
    engine::TweenManager::Instance().End(tweenID, false);
    CancelInvoke(blink_);
  }
  tweenID = -1;
  if (!assetHighlight && meshRenderer) meshRenderer->sceneObject()->SetActive(false);
}

void InteractionHighlight::SetToDefault() {
  startColor = {0.0f, 0.0f, 0.0f, 0.0f};
  endColor = {0.75f, 0.0f, 0.0f, 0.9f};
  blinkRate = 0.6f;
  tweenType = engine::Tween::TweenType::EaseInSept;
}

float InteractionHighlight::ShellSize(float f) const {
  const float size = minSize + (maxSize - minSize) * f + (f == 1.0f ? maxSizeAdditional : 0.0f);
  return size / transform()->localScale().x;
}

}  // namespace Quorvanta::InteractionSystem
