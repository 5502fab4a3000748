/*
 * Runs the entry and exit sequence of a state and builds its outgoing transitions, including
 * reverse ones added to a target state. Entry tells the node, then the listeners, and hands the
 * transitions to the controller last, so handlers have run before a watcher starts.
 */
#include "electrical/model/State.h"

#include <typeinfo>
#include <utility>

#include "electrical/SystemController.h"
#include "electrical/model/Locale.h"
#include "electrical/model/StateTransition.h"
#include "engine/core/Log.h"

namespace Quorvanta::Electrical {

void State::Enter() {
  const std::shared_ptr<State> self = shared_from_this();  // a handler may drop the node
  const std::shared_ptr<Locale> node = locale.lock();
  Locale::EntryScope scope(node.get());
  if (tellsLocale && node) node->StateEntered(name);
  OnEnterState.Raise();
  EnterState.Raise(name);
  if (SystemController* controller = SystemController::Instance()) {
    controller->AddStateTransitionGroup(transitions, self);
  }
}

void State::Exit() {
  // Keeps the state alive while handlers run, as in Enter. Both calls need a state owned by a
  // shared_ptr; otherwise shared_from_this throws.
  const std::shared_ptr<State> self = shared_from_this();
  if (tellsLocale) {
    if (const std::shared_ptr<Locale> node = locale.lock()) node->StateExited(name);
  }
  OnExitState.Raise();
}

void State::AddTransition(const std::shared_ptr<State>& target) {
  transitions.push_back(std::make_shared<StateTransition>(target));
}

void State::AddTransition(std::shared_ptr<StateTransition> transition) {
  if (transition) transitions.push_back(std::move(transition));
}

// Swaps each comparison for its complement with the threshold unchanged: value > 5 becomes value
// <= 5, so exactly 5 satisfies the reverse. With NaN neither of those two holds.
ThresholdCondition State::ReciprocalCondition(ThresholdCondition condition) {
  switch (condition) {
    case ThresholdCondition::equal:
      return ThresholdCondition::notEqual;
    case ThresholdCondition::notEqual:
      return ThresholdCondition::equal;
    case ThresholdCondition::greaterThan:
      return ThresholdCondition::lessOrEqual;
    case ThresholdCondition::lessThan:
      return ThresholdCondition::greaterOrEqual;
    case ThresholdCondition::greaterOrEqual:
      return ThresholdCondition::lessThan;
    case ThresholdCondition::lessOrEqual:
      return ThresholdCondition::greaterThan;
    default:
      return condition;  // manual and timed stay
  }
}

void State::ReciprocateTransition(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= transitions.size() || !transitions[index]) {
    engine::Log::ErrorFormat("ReciprocateTransition: no transition at index {0}", index);
    return;
  }
  // This is a reference into transitions. If the target is this same state, AddTransition may
  // reallocate the list, so forward must not be read after that call.
  const std::shared_ptr<StateTransition>& forward = transitions[static_cast<size_t>(index)];
  const std::shared_ptr<State> target = forward->toState.lock();
  // An expired target is skipped without a log entry, unlike a bad index.
  if (!target) return;
  const std::shared_ptr<State> self = shared_from_this();
  const std::type_info& kind = typeid(*forward);
  if (kind == typeid(StateTransitionMultiAND)) {
    const auto& all = static_cast<const StateTransitionMultiAND&>(*forward);
    auto reverse = std::make_shared<StateTransitionMultiAND>(self);
    // The conditions list sets the number of entries; a shorter properties or metrics list is
    // filled with null or 0. Each entry is reversed by itself and the kind stays AND: a > 5 with b
    // < 3 gives a <= 5 with b >= 3.
    for (size_t i = 0; i < all.conditions.size(); ++i) {
      reverse->AddCondition(i < all.properties.size() ? all.properties[i] : nullptr,
                            i < all.metrics.size() ? all.metrics[i] : 0.0f,
                            ReciprocalCondition(all.conditions[i]));
    }
    target->AddTransition(std::move(reverse));
  } else if (kind == typeid(StateTransitionMultiOR)) {
    const auto& any = static_cast<const StateTransitionMultiOR&>(*forward);
    auto reverse = std::make_shared<StateTransitionMultiOR>(self);
    for (size_t i = 0; i < any.conditions.size(); ++i) {
      reverse->AddCondition(i < any.properties.size() ? any.properties[i] : nullptr,
                            i < any.metrics.size() ? any.metrics[i] : 0.0f,
                            ReciprocalCondition(any.conditions[i]));
    }
    target->AddTransition(std::move(reverse));
  } else {
    // A timed transition keeps condition and metric, so 2 seconds forward gives 2 seconds back; a
    // manual one stays manual.
    target->AddTransition(std::make_shared<StateTransition>(
        self, ReciprocalCondition(forward->condition), forward->metric, forward->property));
  }
}

}  // namespace Quorvanta::Electrical
