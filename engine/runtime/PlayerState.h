#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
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
  std::vector<Ref<Behaviour>> runningSnapshot() const;
  // Calls `step` with each behaviour that was running when the pass began, in enable order,
  // as a walk over a snapshot would, without copying the list: behaviours enabled during
  // the pass wait for the next one, and removals made during it keep their entry (so that
  // one disabled and enabled again within the pass still takes its turn) until the pass ends.
  // `frameStep` names one pass (`BehaviourPasses::kUpdate`, `kFixedUpdate`, `kLateUpdate`):
  // only the behaviours whose class takes part in it are visited, from a list of their
  // own, so that a pass costs nothing for the thousands that do not. `kEveryBehaviour`
  // visits all of them (Start, the quit call). `step` sees every such entry; it checks the
  // behaviour's state itself.
  static constexpr uint8_t kEveryBehaviour = 0xff;
  template <class F>
  void ForEachRunning(uint8_t frameStep, F&& step) {
    ++passes_;
    struct EndPass {
      PlayerState* state;
      ~EndPass() { state->EndPass(); }
    } end{this};
    if (frameStep == kEveryBehaviour) {
      const size_t count = running_.size();
      for (size_t i = 0; i < count; ++i) {
        if (Behaviour* b = running_[i].behaviour.get()) step(*b);
      }
      return;
    }
    // Slots rise with enable order, and none moves while a pass runs.
    const std::vector<uint32_t>& slots = passSlots_[PassIndex(frameStep)];
    const size_t count = slots.size();
    for (size_t i = 0; i < count; ++i) {
      if (Behaviour* b = running_[slots[i]].behaviour.get()) step(*b);
    }
  }
  // True when a behaviour may be waiting for its Start: one was added that had not started
  // since the last call. Clears the mark.
  bool TakeStartsDue() { return std::exchange(startsDue_, false); }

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

  struct Running {
    Ref<Behaviour> behaviour;
    uint8_t frameSteps = 0;  // BehaviourPasses of its class
  };

  static constexpr size_t kPasses = 3;
  static size_t PassIndex(uint8_t frameStep) { return frameStep == 1 ? 0 : frameStep == 2 ? 1 : 2; }
  // Lists the slots of every entry again in the pass lists of its class.
  void RebuildPassSlots();

  void CloseHoles();
  // Applies the removals deferred while a pass ran, once the outermost pass is over.
  void EndPass();

  std::vector<Running> running_;
  // For each pass, the slots in `running_` of the entries that take part in it, rising.
  std::array<std::vector<uint32_t>, kPasses> passSlots_;
  size_t holes_ = 0;
  bool startsDue_ = false;
  // Passes over the running list under way; while above 0 the list's entries do not move.
  size_t passes_ = 0;
  // Entries of behaviours removed during a pass, emptied when it ends.
  std::vector<size_t> removedInPass_;
  std::vector<std::shared_ptr<DelayedCall>> delayed_;
};

}  // namespace engine
