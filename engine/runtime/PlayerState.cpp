/*
 * Keeps running behaviours in a list indexed by slot, with a list of slots for each frame pass,
 * and delayed calls in a list of shared entries. A behaviour stores its own slot, so stopping it
 * normally needs no search. Removal empties the entry instead of erasing it, and during a pass
 * even that waits for EndPass, because ForEachRunning reads slots by index while its steps may add
 * and remove behaviours. Erasing entries shifts the slots, so the pass lists are then rebuilt.
 * RunDelayed walks a snapshot that shares its entries with the live list, so a cancel made by one
 * call reaches those still to come.
 */
#include "engine/runtime/PlayerState.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Lifecycle.h"
#include "engine/runtime/BehaviourPasses.h"
#include "engine/runtime/Engine.h"

namespace engine {

PlayerState& PlayerState::Current() {
  return Engine::Get().player();
}

void PlayerState::AddRunning(Behaviour* behaviour) {
  const size_t slot = running_.size();
  behaviour->runningSlot_ = slot;
  const uint8_t steps = BehaviourPasses::Of(*behaviour);
  running_.push_back({Ref<Behaviour>(behaviour), steps});
  // Bit p of the steps selects pass list p: steps of 5 (bits 0 and 2) put the slot in lists 0 and
  // 2. Appending keeps each list rising, since the new slot is the highest.
  for (size_t p = 0; p < kPasses; ++p) {
    if ((steps & (1u << p)) != 0) passSlots_[p].push_back(static_cast<uint32_t>(slot));
  }
  if (!behaviour->started_) startsDue_ = true;
}

void PlayerState::RebuildPassSlots() {
  for (std::vector<uint32_t>& slots : passSlots_)
    slots.clear();
  for (size_t i = 0; i < running_.size(); ++i) {
    for (size_t p = 0; p < kPasses; ++p) {
      if ((running_[i].frameSteps & (1u << p)) != 0)
        passSlots_[p].push_back(static_cast<uint32_t>(i));
    }
  }
}

std::vector<Ref<Behaviour>> PlayerState::runningSnapshot() const {
  std::vector<Ref<Behaviour>> out;
  out.reserve(running_.size());
  for (const Running& entry : running_)
    out.push_back(entry.behaviour);
  return out;
}

void PlayerState::RemoveRunning(Behaviour* behaviour) {
  size_t slot = behaviour->runningSlot_;
  behaviour->runningSlot_ = SIZE_MAX;
  if (passes_ > 0) {
    // A pass is walking the list: the entry stays until the pass is over.
    if (slot >= running_.size() || running_[slot].behaviour.object() != behaviour) {
      // A second removal within the same pass arrives with SIZE_MAX as its slot, finds the kept
      // entry here and lists it again, which EndPass tolerates.
      const auto it = std::find_if(running_.begin(), running_.end(), [&](const Running& r) {
        return r.behaviour.object() == behaviour;
      });
      if (it == running_.end()) return;
      slot = static_cast<size_t>(it - running_.begin());
    }
    removedInPass_.push_back(slot);
    return;
  }
  if (slot < running_.size() && running_[slot].behaviour.object() == behaviour) {
    running_[slot].behaviour.reset();
    ++holes_;
  } else {
    // The stored slot did not lead to this behaviour. Erasing shifts the later entries while their
    // behaviours keep the old numbers, so their own removal may come through this search too; the
    // object check above stops a stale slot from emptying another's entry.
    std::erase_if(running_, [&](const Running& r) { return r.behaviour.object() == behaviour; });
    RebuildPassSlots();
  }
  // A few holes are not worth a pass; past half the list they are.
  if (holes_ > 16 && holes_ * 2 > running_.size()) CloseHoles();
}

void PlayerState::EndPass() {
  if (--passes_ > 0) return;
  for (const size_t slot : removedInPass_) {
    // A slot may be listed twice (removed, enabled again at the end, removed again).
    if (slot < running_.size() && running_[slot].behaviour.object() != nullptr) {
      running_[slot].behaviour.reset();
      ++holes_;
    }
  }
  removedInPass_.clear();
  if (holes_ > 16 && holes_ * 2 > running_.size()) CloseHoles();
}

void PlayerState::CloseHoles() {
  std::erase_if(running_, [](const Running& r) { return r.behaviour.get() == nullptr; });
  // The erase kept enable order but moved entries down, so each survivor learns its new slot
  // before the pass lists are rebuilt.
  for (size_t i = 0; i < running_.size(); ++i)
    running_[i].behaviour->runningSlot_ = i;
  RebuildPassSlots();
  holes_ = 0;
}

void PlayerState::AddDelayed(Behaviour* owner, Delegate<> call, double due, double repeatRate) {
  auto entry = std::make_shared<DelayedCall>();
  entry->owner = Ref<Behaviour>(owner);
  entry->call = std::move(call);
  entry->due = due;
  entry->repeatRate = repeatRate;
  delayed_.push_back(std::move(entry));
}

// A null `call` matches all of the owner's calls. Cancelled entries never match, so a one-shot
// call asking about itself while it runs is told it is no longer pending.
bool PlayerState::Matches(const DelayedCall& c, const Behaviour* owner,
                          const Delegate<>* call) const {
  return !c.cancelled && c.owner.get() == owner && (!call || c.call == *call);
}

void PlayerState::CancelDelayed(const Behaviour* owner, const Delegate<>* call) {
  for (auto& c : delayed_) {
    if (Matches(*c, owner, call)) c->cancelled = true;
  }
  std::erase_if(delayed_, [](const auto& c) { return c->cancelled; });
}

bool PlayerState::HasDelayed(const Behaviour* owner, const Delegate<>* call) const {
  return std::any_of(delayed_.begin(), delayed_.end(),
                     [&](const auto& c) { return Matches(*c, owner, call) && c->call.valid(); });
}

void PlayerState::RunDelayed(double now) {
  constexpr double kTolerance = 1e-6;  // float delays and summed frame times
  // Calls scheduled while these run wait for the next frame.
  const auto snapshot = delayed_;
  for (const auto& c : snapshot) {
    // One call may run several times: due at 1.0 with a rate of 0.5 and `now` at 2.1, it runs for
    // 1.0, 1.5 and 2.0 and is left due at 2.5. The flag and the owner are tested again each round,
    // as the call may cancel itself or destroy its owner.
    while (!c->cancelled && c->owner && c->due <= now + kTolerance) {
      if (!c->call.valid()) {
        c->cancelled = true;
        break;
      }
      // The entry is settled before the call runs, so whatever the call does to the delayed list
      // meets the new state.
      if (c->repeatRate > 0.0) {
        c->due += c->repeatRate;
      } else {
        c->cancelled = true;
      }
      Lifecycle::Safely(c->owner.get(), [&] { c->call(); });
    }
  }
  std::erase_if(delayed_, [](const auto& c) { return c->cancelled || !c->owner; });
}

}  // namespace engine
