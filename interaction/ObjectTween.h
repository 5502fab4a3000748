#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/tween/EaseType.h"
#include "engine/tween/TweenManager.h"

namespace Quorvanta::InteractionSystem {

// What every tween of a scene object is given: the argument table that scene components
// fill in. Names follow the table's keys.
struct ObjectTweenArgs {
  float time = 1.0f;
  float delay = 0.0f;
  // None: the default easing, easeOutExpo.
  std::optional<engine::EaseType> easetype;
  engine::LoopType looptype = engine::LoopType::none;
  // Runs in real time, unaffected by the time scale.
  bool ignoretimescale = false;
  // Once the delay has passed, before the first step.
  engine::Delegate<> onstart;
  // At completion (a looping tween never completes), before the method call below.
  engine::Delegate<> oncomplete;
  // At completion, the method of this name is sent to `oncompletetarget` (the tweened
  // object when unset) with `oncompleteparams` as argument; see ObjectTween::SendMessage.
  std::string oncompleteMethod;
  engine::Ref<engine::SceneObject> oncompletetarget;
  engine::Ref<engine::Object> oncompleteparams;
};

// A value tween: `onupdate` receives the value at every step, from `from` to `to`.
template <class T>
struct ValueTweenArgs : ObjectTweenArgs {
  T from{};
  T to{};
  engine::Delegate<T> onupdate;
};

// A rotate-to tween: from the object's rotation when the tween starts to the Euler angles
// `rotation`, each angle the short way round; local angles when `isLocal` is set.
struct RotateToArgs : ObjectTweenArgs {
  engine::Vector3 rotation{0.0f, 0.0f, 0.0f};
  bool isLocal = false;
};

// The scene tween engine: tweens that belong to a scene object, run by the engine's tween
// manager. An object carries its tweens from their start until they complete (or it is
// destroyed); each carried tween has a running flag, and one marked not running stands
// still where it is until it is marked running again.
class ObjectTween {
 public:
  ObjectTween() = delete;

  // Starts a value tween on `target`; returns its id (0 for no target).
  template <engine::Tweenable T>
  static int32_t ValueTo(engine::SceneObject* target, ValueTweenArgs<T> args);
  static int32_t RotateTo(engine::SceneObject* target, RotateToArgs args);

  // Whether the object carries a tween (running or not).
  static bool Has(const engine::SceneObject* target);
  // Whether it carries a tween marked running.
  static bool IsRunning(const engine::SceneObject* target);
  // Sets the running flag of every tween the object carries.
  static void SetRunning(const engine::SceneObject* target, bool running);
  // Ends the object's tweens without completion.
  static void Stop(const engine::SceneObject* target);

  // Calls the registered method `method` on every component of `target` whose class has
  // it, in component order: a method with an object parameter receives `argument`, one
  // without a parameter is called plainly. Returns how many were called; when none can
  // be (no target, no such registered method), a warning is logged and nothing happens.
  static int32_t SendMessage(engine::SceneObject* target, const std::string& method,
                             engine::Object* argument);

 private:
  // The manager's tween settings from the shared arguments, completion included.
  template <class T>
  static void Fill(engine::TweenSpec<T>& spec, engine::SceneObject* target,
                   const ObjectTweenArgs& args);
  static engine::Delegate<> Completion(engine::SceneObject* target, const ObjectTweenArgs& args);
  static int32_t Carry(engine::SceneObject* target, int32_t id);
  // The ids of the object's tweens that still run, dropping the others.
  static std::vector<int32_t> Live(const engine::SceneObject* target);
};

template <class T>
void ObjectTween::Fill(engine::TweenSpec<T>& spec, engine::SceneObject* target,
                       const ObjectTweenArgs& args) {
  spec.duration = args.time;
  spec.delay = args.delay;
  spec.ease = engine::ToEase(args.easetype.value_or(engine::kDefaultEaseType));
  spec.loop = args.looptype;
  spec.unscaledTime = args.ignoretimescale;
  spec.onStart = args.onstart;
  spec.onComplete = Completion(target, args);
  spec.owner = target;
}

template <engine::Tweenable T>
int32_t ObjectTween::ValueTo(engine::SceneObject* target, ValueTweenArgs<T> args) {
  if (target == nullptr) return 0;
  engine::TweenSpec<T> spec;
  Fill(spec, target, args);
  spec.from = args.from;
  spec.to = args.to;
  spec.onUpdate = std::move(args.onupdate);
  return Carry(target, engine::TweenManager::Instance().Start(std::move(spec)));
}

}  // namespace Quorvanta::InteractionSystem
