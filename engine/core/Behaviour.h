#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Routine.h"

namespace engine {

// A component with an enabled flag and the lifecycle callbacks:
// - Awake once, when its object is first active in the hierarchy (inside AddComponent
//   when it already is), then OnEnable if enabled;
// - OnEnable / OnDisable whenever it starts or stops running (enabled, object active
//   in the hierarchy, not destroyed);
// - Start once, before its first Update; then Update, FixedUpdate, LateUpdate per frame;
// - OnDestroy when destroyed, after OnDisable (only if Awake ran).
// It owns its step routines and delayed calls: deactivating its object stops its
// routines; destroying it ends both.
class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void enabled(bool value);
  // Enabled, on an object active in the hierarchy, and awake.
  bool isActiveAndEnabled() const { return running_; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Once, when the application quits, on running behaviours.
  virtual void OnApplicationQuit() {}

  // Starts a routine owned by this behaviour; its first part runs before this returns.
  // Refused (logged, empty handle) when the object is not active or this is destroyed.
  RoutineHandle StartRoutine(Routine routine, std::string name = {});
  void StopRoutine(const RoutineHandle& routine);
  // Stops the routines started under `name`.
  void StopRoutine(std::string_view name);
  void StopAllRoutines();
  // Routines of this behaviour that have not ended.
  size_t routineCount() const;

  // Calls `call` after `delay` seconds of scaled time.
  void Invoke(Delegate<> call, float delay);
  // Calls `call` after `delay` seconds, then every `repeatRate` seconds (> 0).
  void InvokeRepeating(Delegate<> call, float delay, float repeatRate);
  void CancelInvoke();
  // Cancels every pending call equal to `call`.
  void CancelInvoke(const Delegate<>& call);
  bool IsInvoking() const;
  bool IsInvoking(const Delegate<>& call) const;

 protected:
  Behaviour() = default;
  // A copy keeps the enabled flag; it has not woken, started or scheduled anything.
  Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

 private:
  friend class Lifecycle;
  friend class RoutineScheduler;
  friend class PlayerState;

  bool enabled_ = true;
  bool awakened_ = false;
  bool running_ = false;  // between OnEnable and OnDisable
  bool started_ = false;
  size_t runningSlot_ = SIZE_MAX;  // its place in the running list, while running
  std::vector<std::shared_ptr<detail::RoutineTask>> routines_;
};

}  // namespace engine
