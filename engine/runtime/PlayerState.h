#pragma once

#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"

namespace engine {

class Behaviour;

// The frame loop's lists for one world: the running behaviours (in the order they were
// enabled) and the delayed calls.
class PlayerState {
 public:
  static PlayerState& Current();

  // --- Running behaviours (between OnEnable and OnDisable)
  void AddRunning(Behaviour* behaviour);
  // Leaves a hole in the list (closed up once holes make half of it), so that stopping
  // many behaviours does not move the list each time.
  void RemoveRunning(Behaviour* behaviour);
  // In enable order; a removed or destroyed behaviour shows as a null handle.
  std::vector<Ref<Behaviour>> runningSnapshot() const { return running_; }

  // --- Delayed calls (Behaviour::Invoke and InvokeRepeating)
  void AddDelayed(Behaviour* owner, Delegate<> call, double due, double repeatRate);
  // Cancels `owner`'s calls, all of them or those equal to `call`.
  void CancelDelayed(const Behaviour* owner, const Delegate<>* call);
  bool HasDelayed(const Behaviour* owner, const Delegate<>* call) const;
  // Runs the calls due by `now`; a repeating call catches up on every period passed.
  void RunDelayed(double now);

  bool quitNotified = false;

 private:
  struct DelayedCall {
    Ref<Behaviour> owner;
    Delegate<> call;
    double due = 0.0;
    double repeatRate = 0.0;  // 0: once
    bool cancelled = false;
  };
  bool Matches(const DelayedCall& c, const Behaviour* owner, const Delegate<>* call) const;

  void CloseHoles();

  std::vector<Ref<Behaviour>> running_;
  size_t holes_ = 0;
  std::vector<std::shared_ptr<DelayedCall>> delayed_;
};

}  // namespace engine
