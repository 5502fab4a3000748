#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "electrical/ElectricalEnums.h"
#include "engine/core/Signal.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Routine.h"

namespace Quorvanta::Electrical {

class Locale;
class StateTransition;

// One named state of a node, with its outgoing transitions. Entering a state starts one
// watcher per outgoing transition (SystemController::AddStateTransitionGroup).
class State : public std::enable_shared_from_this<State> {
 public:
  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  // Position in the model editor; no effect on the simulation.
  engine::Vector3 cachedEditorPosition;
  StateName name = StateName::normal;
  std::vector<std::shared_ptr<StateTransition>> transitions;
  // Raised on entry with the state's name, after OnEnterState.
  engine::Signal<StateName> EnterState;
  engine::Signal<> OnEnterState;
  engine::Signal<> OnExitState;
  // The node the state belongs to (set by Locale::AddState).
  std::weak_ptr<Locale> locale;
  // Set by Locale::AddState: entering and leaving tell the node first
  // (Locale::StateEntered, Locale::StateExited), before any listener. Kept out of the signal so a
  // state nobody listens to costs no listener.
  bool tellsLocale = false;

  // Tells the node (see tellsLocale), raises OnEnterState, then EnterState, then starts
  // the transition watchers.
  void Enter();
  // Tells the node (see tellsLocale), then raises OnExitState.
  void Exit();
  // Appends a manual transition to `target`.
  void AddTransition(const std::shared_ptr<State>& target);
  void AddTransition(std::shared_ptr<StateTransition> transition);
  // Adds to the target of the transition at `index` the reverse transition back to this
  // state (see docs/electrical-model.md). An index outside the list is logged and ignored.
  void ReciprocateTransition(int32_t index);
  static ThresholdCondition ReciprocalCondition(ThresholdCondition condition);
};

// The watchers started for one entry into one state.
class StateTransitionGroup {
 public:
  std::vector<engine::RoutineHandle> transitions;
  // Set when one of the group's watchers fires: the group is stopped only at the end of
  // the frame, and no second watcher of it may fire in that gap.
  bool fired = false;
  // Set when the group's state is left: from then on none of its watchers fires, even
  // though the routines run on until the end of the frame.
  bool closed = false;
  // The group's stop handler on its state's exit event; ends with the group.
  engine::Connection exitConnection;

  void Add(engine::RoutineHandle routine) { transitions.push_back(std::move(routine)); }
};

}  // namespace Quorvanta::Electrical
