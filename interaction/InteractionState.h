#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineEvent.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "interaction/ConditionalTransition.h"
#include "interaction/InteractionStateTypeList.h"
#include "interaction/StateTransitionCondition.h"

namespace Quorvanta::InteractionSystem {

// One triggered transition of a state.
struct InteractionStateTransition {
  StateTransitionCondition TransitionCondition = StateTransitionCondition::None;
  // The state to go to; for Dialog a comma-separated list of states offered as options.
  std::string NextStateName;
  // PushPull/Twist: the start marker; Placement: the drop target.
  engine::Ref<engine::Transform> InteractionParameter1;
  // PushPull/Twist: the end marker.
  engine::Ref<engine::Transform> InteractionParameter2;
  // Drag tween played while the transition is in progress.
  std::string TweenName;
  // Placement: a release over no drop target also counts.
  bool InteractionBool = false;
  float InteractionFloat = 0.0f;

  InteractionStateTransition() = default;
  InteractionStateTransition(std::string name, StateTransitionCondition condition)
      : TransitionCondition(condition), NextStateName(std::move(name)) {}
};

// A node-graph connection drawn from a state to the state a transition leads to.
struct NodeGraphTransition {
  std::string path;
  // The transition record: a triggered or a conditional one.
  const void* connector = nullptr;
};

// A named state of an interactable object: its triggered transitions, the conditional
// transitions polled while it is current, and its entry and exit events.
class InteractionState {
 public:
  InteractionState();
  explicit InteractionState(std::string stateName);

  bool hasNodePosition = false;
  engine::Vector2 nodePosition;
  std::string Name;
  std::string feedback;
  std::vector<InteractionStateTransition> Transitions;
  std::vector<InteractionStateTypeList::InteractionStateType> DialogOptions;
  std::vector<ConditionalTransition> ConditionalTransitions;
  engine::EngineEvent<> StateEntry;
  engine::EngineEvent<> StateExit;
  std::weak_ptr<InteractionState> _nextState;

  void Enter() { StateEntry.Invoke(); }
  void Exit() { StateExit.Invoke(); }
  // For the first transition with `condition`: raise the exit event and return its next
  // state's name; none: "" and no event.
  std::string Exit(StateTransitionCondition condition);
  bool HasTransitionCondition(StateTransitionCondition condition) const;
  bool HasTransitionConditional() const { return !ConditionalTransitions.empty(); }
  std::string GetStateNameByTransition(StateTransitionCondition condition) const;

  // --- Node-graph view (authoring only).
  std::string GetKey() const { return ""; }
  std::string GetLabel() const { return Name; }
  std::string GetBody() const { return feedback; }
  std::optional<engine::Vector2> GetPosition() const;
  std::vector<std::string> GetOutputs() const { return {"Transition,Transition"}; }
  std::vector<std::string> GetInputs() const { return {"Transition,Transition"}; }
  std::vector<NodeGraphTransition> GetTransitions() const;
  void Move(const engine::Vector2& position);
  std::string DrawSideBar() const { return "Name: " + Name; }
  std::vector<std::string> GetActions() const { return {}; }

  void RemapRefs(const engine::RefRemap& remap);
};

}  // namespace Quorvanta::InteractionSystem
