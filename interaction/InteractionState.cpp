/*
 * Answers which state follows a given condition, and raises the exit event when that transition is
 * taken. The caller makes the actual switch from the returned name. Lookups take the first match
 * in list order, so an earlier transition hides later ones with the same condition.
 */
#include "interaction/InteractionState.h"

#include "engine/core/RefRemap.h"

namespace Quorvanta::InteractionSystem {

namespace {
// "Open" becomes "Transition,Transition,Open,Transition,Transition". Commas inside a target pass
// through unchanged.
std::string GraphPath(const std::string& target) {
  return "Transition,Transition," + target + ",Transition,Transition";
}
}  // namespace

// Both constructors begin with one default transition, so a new state already answers true for the
// condition None.
InteractionState::InteractionState() : Transitions{InteractionStateTransition()} {}

InteractionState::InteractionState(std::string stateName)
    : Name(std::move(stateName)), Transitions{InteractionStateTransition()} {}

std::string InteractionState::Exit(StateTransitionCondition condition) {
  for (const InteractionStateTransition& transition : Transitions) {
    if (transition.TransitionCondition != condition) continue;
    // The name is read after the event, through a reference into Transitions, so handlers must not
    // alter that list.
    StateExit.Invoke();
    return transition.NextStateName;
  }
  // A matching transition with an empty name also returns "", but only after raising the event.
  return "";
}

bool InteractionState::HasTransitionCondition(StateTransitionCondition condition) const {
  for (const InteractionStateTransition& transition : Transitions) {
    if (transition.TransitionCondition == condition) return true;
  }
  return false;
}

std::string InteractionState::GetStateNameByTransition(StateTransitionCondition condition) const {
  for (const InteractionStateTransition& transition : Transitions) {
    if (transition.TransitionCondition == condition) return transition.NextStateName;
  }
  return "";
}

std::optional<engine::Vector2> InteractionState::GetPosition() const {
  if (!hasNodePosition) return std::nullopt;
  return nodePosition;
}

std::vector<NodeGraphTransition> InteractionState::GetTransitions() const {
  std::vector<NodeGraphTransition> list;
  // The connectors point into this state's own vectors and hold only until those change. Triggered
  // transitions come first, then conditional ones.
  for (const InteractionStateTransition& transition : Transitions)
    list.push_back({GraphPath(transition.NextStateName), &transition});
  for (const ConditionalTransition& transition : ConditionalTransitions)
    list.push_back({GraphPath(transition.stateToTransitionToName), &transition});
  return list;
}

void InteractionState::Move(const engine::Vector2& position) {
  hasNodePosition = true;
  nodePosition = position;
}

void InteractionState::RemapRefs(const engine::RefRemap& remap) {
  for (InteractionStateTransition& transition : Transitions) {
    remap(transition.InteractionParameter1);
    remap(transition.InteractionParameter2);
  }
  for (ConditionalTransition& transition : ConditionalTransitions) {
    for (InteractionConditional& conditional : transition.conditionals)
      remap(conditional.target);
  }
  remap(StateEntry);
  remap(StateExit);
}

}  // namespace Quorvanta::InteractionSystem
