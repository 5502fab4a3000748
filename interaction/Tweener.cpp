/*
 * Implements the toggle shared by the tweener kinds. Activate records the defaults once, starts
 * the kind's Animate, flips _isActivated and then tells the listeners; PlayForward and Reverse
 * only preset the flag and go through the same path.
 */
#include "interaction/Tweener.h"

#include "engine/core/RefRemap.h"
#include "engine/core/Transform.h"
#include "engine/ui/rect/RectTransform.h"

namespace Quorvanta {

// Leaves out the listeners and the recorded-defaults flag, so a copy records its own object's
// values at its first activation.
Tweener::Tweener(const Tweener& other)
    : Behaviour(other),
      ActiveOnStart(other.ActiveOnStart),
      PingPong(other.PingPong),
      UseUISpace(other.UseUISpace),
      UseLocal(other.UseLocal),
      AnimationTime(other.AnimationTime),
      EaseType(other.EaseType),
      _isActivated(other._isActivated) {}

void Tweener::Start() {
  if (ActiveOnStart) Activate();
}

void Tweener::Init() {
  if (ActiveOnStart) Activate();
}

bool Tweener::hasUIRect() const {
  return dynamic_cast<const engine::RectTransform*>(transform()) != nullptr;
}

void Tweener::Activate() {
  // Recording has to precede Animate, which would otherwise move the object away from the values
  // to return to.
  if (!defaultsRecorded_) {
    if (!hasUIRect()) UseUISpace = false;
    SetDefaults();
    defaultsRecorded_ = true;
  }
  // Animate still sees the old flag: false means it is heading for the target.
  Animate();
  _isActivated = !_isActivated;
  OnOpenedCallback.Raise(this);
}

void Tweener::PlayForward() {
  _isActivated = false;
  Activate();
}

void Tweener::Reverse() {
  _isActivated = true;
  Activate();
}

void Tweener::RegisterStartCallback(engine::Delegate<Tweener*> callback) {
  OnOpenedCallback.Add(std::move(callback));
}

void Tweener::FinishedCallback() {
  OnFinishedCallback.Raise();
}

InteractionSystem::ObjectTweenArgs Tweener::BaseArgs(bool eased) const {
  InteractionSystem::ObjectTweenArgs args;
  args.looptype = PingPong ? engine::LoopType::pingPong : engine::LoopType::none;
  args.time = AnimationTime;
  // Must match the method name registered for Tweener.
  args.oncompleteMethod = "FinishedCallback";
  if (eased) args.easetype = engine::ParseEaseType(EaseType);
  return args;
}

void TweenerClicker::OnPointerClick(engine::PointerEventData&) {
  if (tweenerToClick) tweenerToClick->Activate();
}

void TweenerClicker::RemapRefs(const engine::RefRemap& remap) {
  Behaviour::RemapRefs(remap);
  remap(tweenerToClick);
}

}  // namespace Quorvanta
