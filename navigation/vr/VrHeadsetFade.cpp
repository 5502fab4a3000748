/*
 * Fades a mesh's material between clear and black, with a single tween id shared by all fades.
 * Each public fade raises the counter, and the timed ones go through Tween, which ends the
 * previous tween and passes every new value to SetColor. The material is fetched by FadeMaterial
 * and cached. FadeIn and FadeOutIn hide the object when they complete.
 */
#include "navigation/vr/VrHeadsetFade.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenManager.h"

namespace Quorvanta::VR {

namespace {
const engine::Color kClear(0.0f, 0.0f, 0.0f, 0.0f);
const engine::Color kBlack(0.0f, 0.0f, 0.0f, 1.0f);
}  // namespace

QV_REGISTER_TYPES(VrHeadsetFade) {
  engine::RegisterClass<VrHeadsetFade>("Quorvanta.VR.VrHeadsetFade", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("FadeObj", &VrHeadsetFade::FadeObj);
}

void VrHeadsetFade::Awake() {
  SingletonComponent::Awake();
  // An instance that is not alive after the base Awake must not go on to fetch a material.
  if (!alive()) return;
  FadeMaterial();
}

engine::Material* VrHeadsetFade::FadeMaterial() {
  if (material_) return material_.get();
  engine::SceneObject* fade = FadeObj.get();
  if (fade == nullptr) return nullptr;
  auto* renderer = fade->GetComponent<engine::Renderer>();
  if (renderer == nullptr) return nullptr;
  // Only success is cached, so a FadeObj assigned later is picked up by the next call.
  material_ = renderer->material();
  return material_.get();
}

engine::Color VrHeadsetFade::color() const {
  // This reads the cached material without fetching it, so the answer is clear until FadeMaterial
  // has succeeded.
  return material_ ? material_->color() : kClear;
}

void VrHeadsetFade::SetColor(const engine::Color& value) {
  if (engine::Material* material = FadeMaterial()) material->color(value);
}

// The fade begins at the given colour, whatever the material shows at that moment.
void VrHeadsetFade::Tween(const engine::Color& from, const engine::Color& to, float time,
                          float delay, engine::Delegate<> onComplete) {
  engine::TweenManager& tweens = engine::TweenManager::Instance();
  tweens.End(tweenId_, false);
  engine::TweenSpec<engine::Color> spec;
  spec.from = from;
  spec.to = to;
  spec.duration = time;
  spec.delay = delay;
  spec.ease = engine::Ease::OutQuint;
  spec.owner = this;
  spec.onUpdate =
      engine::Delegate<engine::Color>(this, [this](engine::Color value) { SetColor(value); });
  spec.onComplete = std::move(onComplete);
  tweenId_ = tweens.Start(std::move(spec));
}

void VrHeadsetFade::FadeOutImmediate() {
  ++fadesStarted_;
  // A tween left running would paint over the black at its next step.
  engine::TweenManager::Instance().End(tweenId_, false);
  if (FadeObj) FadeObj->SetActive(true);
  SetColor(kBlack);
}

void VrHeadsetFade::FadeOut(float time, float delay) {
  ++fadesStarted_;
  if (FadeObj) FadeObj->SetActive(true);
  Tween(kClear, kBlack, time, delay, {});
}

// FadeObj is not activated here, so the fade is seen only if an earlier fade-out left it active.
void VrHeadsetFade::FadeIn(float time, float delay) {
  ++fadesStarted_;
  Tween(kBlack, kClear, time, delay, engine::Delegate<>(this, [this] {
          if (FadeObj) FadeObj->SetActive(false);
        }));
}

void VrHeadsetFade::FadeOutIn(float outTime, float inTime, engine::Delegate<> midCallback) {
  // Counts as one fade though two tweens run, because the second goes straight to Tween and not
  // through FadeIn.
  ++fadesStarted_;
  if (FadeObj) FadeObj->SetActive(true);
  Tween(kClear, kBlack, outTime, 0.0f,
        engine::Delegate<>(this, [this, inTime, midCallback = std::move(midCallback)] {
          // The fade-in starts before midCallback, so a fade begun inside the callback replaces it
          // and not the reverse. With outTime 0.5 and inTime 1, the callback runs at about 0.5
          // seconds and the object is hidden at about 1.5.
          Tween(kBlack, kClear, inTime, 0.0f, engine::Delegate<>(this, [this] {
                  if (FadeObj) FadeObj->SetActive(false);
                }));
          midCallback();
        }));
}

void VrHeadsetFade::RemapRefs(const engine::RefRemap& remap) {
  remap(FadeObj);
}

}  // namespace Quorvanta::VR
