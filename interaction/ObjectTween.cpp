/*
 * Starts tweens on the engine's tween manager and remembers, per world and per object, the ids it
 * gets back. Live is the way into that record: it drops ids the manager no longer tweens, and Has,
 * IsRunning, SetRunning and Stop work on the list it returns. A tween's end does not touch the
 * record; its id stays until the next Live call for that object. Completion joins the caller's
 * delegate and the named method into one callback, and SendMessage finds that method through the
 * reflection registry.
 */
#include "interaction/ObjectTween.h"

#include <any>
#include <map>
#include <memory>
#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/MethodInfo.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/runtime/PerWorld.h"

namespace Quorvanta::InteractionSystem {

namespace {

// The tween ids each object carries, by the object's instance id, in start order.
std::map<int32_t, std::vector<int32_t>>& Carried() {
  static engine::PerWorld<std::map<int32_t, std::vector<int32_t>>> carried;
  return carried.Get();
}

}  // namespace

int32_t ObjectTween::Carry(engine::SceneObject* target, int32_t id) {
  // Only a positive id is recorded, but whatever the manager returned goes back to the caller.
  if (id > 0) Carried()[target->GetInstanceID()].push_back(id);
  return id;
}

std::vector<int32_t> ObjectTween::Live(const engine::SceneObject* target) {
  if (target == nullptr) return {};
  auto it = Carried().find(target->GetInstanceID());
  if (it == Carried().end()) return {};
  std::erase_if(it->second,
                [](int32_t id) { return !engine::TweenManager::Instance().IsTweening(id); });
  // The copy is taken before an emptied entry is erased, which destroys the vector. It also lets
  // callers loop over the ids while the record changes.
  std::vector<int32_t> live = it->second;
  if (it->second.empty()) Carried().erase(it);
  return live;
}

bool ObjectTween::Has(const engine::SceneObject* target) {
  return !Live(target).empty();
}

bool ObjectTween::IsRunning(const engine::SceneObject* target) {
  for (int32_t id : Live(target)) {
    if (!engine::TweenManager::Instance().IsPaused(id)) return true;
  }
  return false;
}

void ObjectTween::SetRunning(const engine::SceneObject* target, bool running) {
  for (int32_t id : Live(target))
    engine::TweenManager::Instance().SetPaused(id, !running);
}

void ObjectTween::Stop(const engine::SceneObject* target) {
  for (int32_t id : Live(target))
    engine::TweenManager::Instance().End(id);
  // Called for its side effect: it prunes the ids that were just ended, and the object's entry
  // once that is empty.
  Live(target);
}

engine::Delegate<> ObjectTween::Completion(engine::SceneObject* target,
                                           const ObjectTweenArgs& args) {
  const bool ownReceiver = !args.oncompletetarget;
  engine::Ref<engine::SceneObject> receiver =
      ownReceiver ? engine::Ref<engine::SceneObject>(target) : args.oncompletetarget;
  // The receiver is settled when the tween is created, not when it completes. If the captured Ref
  // reads null by then, SendMessage logs a warning and calls nothing.
  return engine::Delegate<>([done = args.oncomplete, method = args.oncompleteMethod, receiver,
                             params = args.oncompleteparams] {
    done();
    if (!method.empty()) SendMessage(receiver.get(), method, params.get());
  });
}

int32_t ObjectTween::RotateTo(engine::SceneObject* target, RotateToArgs args) {
  if (target == nullptr) return 0;
  engine::TweenSpec<float> spec;
  Fill(spec, target, args);
  // The tween only runs a progress value from 0 to 1; onUpdate turns it into angles using the path
  // that onStart fills in.
  spec.from = 0.0f;
  spec.to = 1.0f;
  // The start angles are read when the tween starts; each end angle is then taken the
  // short way round from its start angle.
  struct Path {
    engine::Vector3 from;
    engine::Vector3 to;
  };
  auto path = std::make_shared<Path>();
  engine::Ref<engine::Transform> transform(target->transform());
  const bool local = args.isLocal;
  const engine::Vector3 goal = args.rotation;
  // This replaces the onStart that Fill has set, so the caller's onstart is called by hand, once
  // the path is known.
  spec.onStart = engine::Delegate<>([path, transform, local, goal, started = args.onstart] {
    if (engine::Transform* t = transform.get()) {
      path->from = local ? t->localEulerAngles() : t->eulerAngles();
      // From 350 to a goal of 10 the difference is 20, so the end is 370 and the turn passes
      // through 360 instead of going back through 180.
      path->to = engine::Vector3(path->from.x + engine::Mathf::DeltaAngle(path->from.x, goal.x),
                                 path->from.y + engine::Mathf::DeltaAngle(path->from.y, goal.y),
                                 path->from.z + engine::Mathf::DeltaAngle(path->from.z, goal.z));
    }
    started();
  });
  spec.onUpdate = engine::Delegate<float>([path, transform, local](float v) {
    engine::Transform* t = transform.get();
    if (t == nullptr) return;
    const engine::Vector3 angles = engine::TweenLerp(path->from, path->to, v);
    if (local) {
      t->localEulerAngles(angles);
    } else {
      t->eulerAngles(angles);
    }
  });
  return Carry(target, engine::TweenManager::Instance().Start(std::move(spec)));
}

int32_t ObjectTween::SendMessage(engine::SceneObject* target, const std::string& method,
                                 engine::Object* argument) {
  if (target == nullptr) {
    engine::Log::Warning("The tween's completion '" + method + "' has no receiver; skipped");
    return 0;
  }
  int32_t called = 0;
  const engine::Registry& registry = engine::Registry::Instance();
  // A copy: a called method may add or remove components.
  const std::vector<engine::Component*> components = target->components();
  // Held as Refs so that a component destroyed by an earlier call reads as null and is skipped.
  std::vector<engine::Ref<engine::Component>> held(components.begin(), components.end());
  for (const engine::Ref<engine::Component>& entry : held) {
    engine::Component* component = entry.get();
    if (component == nullptr) continue;
    const engine::TypeInfo* type = registry.Find(std::type_index(typeid(*component)));
    const engine::MethodInfo* found = type != nullptr ? type->FindMethod(method) : nullptr;
    if (found == nullptr || found->isStatic()) continue;
    // Stays empty for a method without a parameter.
    std::any passed;
    if (found->argumentType() == std::type_index(typeid(engine::Object*))) {
      passed = argument;
    } else if (found->argumentType().has_value()) {
      continue;  // a parameter the message cannot fill
    }
    std::string error;
    // A failed call is not counted, so when none succeeds the warning after the loop is logged as
    // well.
    if (found->Invoke(*component, passed, &error)) {
      ++called;
    } else {
      engine::Log::Warning("The tween's completion '" + method + "' on " + target->name() +
                           " failed: " + error);
    }
  }
  if (called == 0) {
    engine::Log::Warning("No registered method '" + method + "' on " + target->name() +
                         " for the tween's completion; skipped");
  }
  return called;
}

}  // namespace Quorvanta::InteractionSystem
