#pragma once

#include <utility>

#include "engine/core/Log.h"

namespace engine {

class Behaviour;
class Component;
class Object;
class SceneObject;

// The lifecycle rules in one place: when Awake, OnEnable, OnDisable and OnDestroy run,
// and how destruction walks a tree of objects.
class Lifecycle {
 public:
  // Brings a behaviour in line with its state: Awake the first time its object is active
  // in the hierarchy, then OnEnable or OnDisable when it starts or stops running.
  static void Refresh(Behaviour& behaviour);
  // After the activity in the hierarchy of `root` changed: refreshes every behaviour of
  // its subtree, and stops the routines of those whose object is now inactive.
  static void ActivationChanged(SceneObject& root);
  // Destroys a scene object (already marked destroying) with its subtree: OnDisable on
  // every running behaviour, then OnDestroy on every awoken one, then the handles.
  static void DestroyObject(SceneObject& object);
  // Destroys one component (already marked destroying) of a living object.
  static void DestroyComponent(Component& component);

  // Frame steps, over a snapshot of the running behaviours in enable order (one
  // enabled during a pass waits for the next): Start once for those not started; then
  // the per-frame steps for started ones.
  static void RunStart();
  static void RunUpdate();
  static void RunFixedUpdate();
  static void RunLateUpdate();
  static void RunApplicationQuit();

  // Calls `f`, logging (not passing on) whatever it throws.
  template <class F>
  static void Safely(const Object* context, F&& f) {
    try {
      std::forward<F>(f)();
    } catch (const std::exception& e) {
      Log::Exception(e, context);
    } catch (...) {
      Log::Exception(std::current_exception(), context);
    }
  }
};

}  // namespace engine
