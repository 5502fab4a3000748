#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/SingletonComponent.h"
#include "electrical/definition/ControllerRecords.h"
#include "electrical/model/LocaleSelector.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Routine.h"

namespace Quorvanta::Electrical {

class ApplianceController;
class ControllerState;
class Locale;
class PhysicalProperty;

// One watched condition of a control-board state, leading to a target state.
class ControllerStateTransition {
 public:
  // Copies the record and resolves the watched node: by the record's index path when it
  // has no GUID (the node's GUID is then written into the record too), else by the GUID.
  ControllerStateTransition(ControllerStateTransitionDatum& record,
                            const std::shared_ptr<ControllerState>& target);

  int32_t grp = 0;
  std::weak_ptr<ControllerState> toState;
  ControllerThresholdConditionType condition = ControllerThresholdConditionType::propertyValueLess;
  LocaleSelector localeIndex;
  Measurable propertyName = Measurable::potential;
  float propertyThreshold = 0.0f;
  StateName stateName = StateName::normal;
  float timeLimit = 0.0f;
  std::string counterName;
  int32_t counterValue = 0;
  // The memory of the stateExit condition; survives the stopping of its group.
  bool stateEntered = false;

  // The condition table (timed never holds here).
  bool IsMet();
  // The timed condition: seconds >= timeLimit; false for every other condition.
  bool IsMet(float seconds) const;

  // The watched node, re-resolved through the selector once the one found is gone.
  std::shared_ptr<Locale> locale();

 private:
  std::shared_ptr<PhysicalProperty> Property();

  std::weak_ptr<Locale> locale_;
  std::weak_ptr<PhysicalProperty> property_;
};

// A state of the control board: entry actions and grouped transitions.
class ControllerState : public std::enable_shared_from_this<ControllerState> {
 public:
  ControllerState(std::string stateName, engine::Vector3 position)
      : name(std::move(stateName)), cachedEditorPosition(position) {}

  std::string name;
  std::vector<std::shared_ptr<ControllerStateTransition>> transitions;
  std::vector<ControllerStateEntryAction> actions;
  engine::Vector3 cachedEditorPosition;

  // Builds a transition per record whose target names a state of `board` (the others are
  // dropped) and copies the entry actions.
  void Init(ApplianceController& board, std::vector<ControllerStateTransitionDatum>& records,
            const std::vector<ControllerStateEntryAction>& entryActions);
  // Performs the entry actions in order, then starts one group per group number, in the
  // order of each number's first transition.
  void Enter();
};

// The watchers of one group of one entry into a board state.
class ControllerStateTransitionGroup {
 public:
  std::weak_ptr<ControllerState> parent;
  int32_t grp = 0;
  std::vector<engine::RoutineHandle> transitions;
  float startTime = 0.0f;

  void Add(engine::RoutineHandle routine) { transitions.push_back(std::move(routine)); }
};

// The authored control board of an appliance: a state machine beside the electrical
// model, built from the definition's `controller` record. 0.3 s after Init (while
// playing) it enters its state "ENTRY". Within a group the first transition that holds
// enters its target and stops the group after 0.1 s (a sibling that holds within that time
// fires as well); the groups of a state run side by side, so the board can be live in
// several states at once. Counters keep their values for the life of the component.
class ApplianceController : public SingletonComponent<ApplianceController> {
 public:
  static constexpr float kStartDelay = 0.3f;
  static constexpr float kStopDelay = 0.1f;

  std::vector<std::shared_ptr<ControllerState>> states;
  std::map<std::string, int32_t> counters;
  std::vector<std::shared_ptr<ControllerStateTransitionGroup>> stateTransitionGroups;

  // Replaces the states by those of `records` (the transition records may take the GUIDs
  // of their nodes). The groups of the replaced states stop; the counters stay. While
  // playing, the start routine runs.
  void Init(std::vector<ControllerStateDatum>& records);
  // The first state named `stateName`, or null.
  std::shared_ptr<ControllerState> FindState(const std::string& stateName) const;
  // Starts one watcher per transition (all of one group number); nothing outside play.
  void AddStateTransitionGroup(
      const std::shared_ptr<ControllerState>& state,
      const std::vector<std::shared_ptr<ControllerStateTransition>>& group);
  // Removes the group at once; its watchers stop after kStopDelay.
  void StopGroup(const std::shared_ptr<ControllerStateTransitionGroup>& group);
  // Performs one entry action (see docs/electrical-model.md).
  void Perform(const ControllerStateEntryAction& action);
  // The counter's value, or none when no action created it.
  std::optional<int32_t> Counter(const std::string& counterName) const;

  // The component on the scene object "Appliance Controller" (made, never saved, when the
  // scene has none).
  static ApplianceController* Ensure();

 private:
  engine::Routine BeginAfterDelay();
  engine::Routine Transition(std::shared_ptr<ControllerStateTransition> transition,
                             std::shared_ptr<ControllerStateTransitionGroup> group);
  engine::Routine StopGroupAfterDelay(std::shared_ptr<ControllerStateTransitionGroup> group);

  engine::RoutineHandle begin_;
};

}  // namespace Quorvanta::Electrical
