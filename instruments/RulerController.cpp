#include "instruments/RulerController.h"

#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "interaction/TweenComponent.h"

namespace Quorvanta::Instruments::ConvertLegacy {

QV_REGISTER_TYPES(RulerController) {
  engine::RegisterClass<RulerController>("ConvertLegacy.RulerController", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("rulerLength", &RulerController::rulerLength)
      .Field("worldLengthAndDirection", &RulerController::worldLengthAndDirection)
      .Field("depth", &RulerController::depth)
      .Method("GetTween", &RulerController::GetTween);
}

TweenComponent* RulerController::GetTween() {
  if (auto* tween = GetComponent<TweenComponent>()) return tween;
  auto* tween = sceneObject()->AddComponent<TweenComponent>();
  if (tween != nullptr) tween->tweenTime = 2.0f;  // none on an object being destroyed
  return tween;
}

void RulerController::Start() {
  if (TweenComponent* tween = GetTween()) tween->ResetPos();
}

void RulerController::OnEnable() {
  Extend();
}

void RulerController::OnDisable() {
  if (TweenComponent* tween = GetTween()) tween->ResetPos();
}

// The frame step extends once more, for a depth set after the ruler was enabled.
void RulerController::Update() {
  if (runOnce_) return;
  runOnce_ = true;
  if (depth != 0.0f) Extend();
}

void RulerController::Extend() {
  TweenComponent* tween = GetTween();
  if (tween == nullptr) return;
  // A ruler of no length has no fraction to extend by (the division would give no number):
  // it plays a move by nothing, which still marks where it rests.
  if (rulerLength == 0.0f) {
    engine::Log::Warning("The ruler " + sceneObject()->name() + " has no length; not extended",
                         this);
    tween->v3To = engine::Vector3(0.0f, 0.0f, 0.0f);
  } else {
    tween->v3To = worldLengthAndDirection * depth / rulerLength;
  }
  tween->Play(true);
}

}  // namespace Quorvanta::Instruments::ConvertLegacy
