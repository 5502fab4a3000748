#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "interaction/StateTransitionCondition.h"

namespace Quorvanta::InteractionSystem {

// One comparison of a value elsewhere in the scene against an authored value.
struct InteractionConditional {
  engine::Ref<engine::Component> target;
  int32_t componentIndex = 0;
  // Dot-separated path of public fields or properties on target.
  std::string propertyName = "Add new...";
  std::string propertyValue = "Add...";
  // Authoring aid: the type the path was picked on.
  std::string targetType;
  ConditionalComparator comparator = ConditionalComparator::EqualTo;
  // How this conditional joins the next one.
  ConditionalCombinationOperator combinationOperator = ConditionalCombinationOperator::NONE;

  InteractionConditional() = default;
  InteractionConditional(engine::Component* targetComponent, ConditionalComparator comparatorValue,
                         std::string property, std::string value)
      : target(targetComponent),
        propertyName(std::move(property)),
        propertyValue(std::move(value)),
        comparator(comparatorValue) {}
};

// A transition that fires when its conditionals pass; polled while its state is current.
struct ConditionalTransition {
  std::string stateToTransitionToName;
  std::vector<InteractionConditional> conditionals;

  ConditionalTransition() = default;
  ConditionalTransition(std::string stateToName, std::vector<InteractionConditional> conds)
      : stateToTransitionToName(std::move(stateToName)), conditionals(std::move(conds)) {}

  // The conditionals combined left to right, without precedence; none: false.
  bool AreConditionalsPassed(const std::string& actionId) const;
  static bool IsConditionalPassed(const InteractionConditional& conditional,
                                  const std::string& actionId);
  static bool AnalyzeStatement(const std::vector<bool>& boolArray,
                               const std::vector<ConditionalCombinationOperator>& operatorArray);
  // The target's value along the path as text; "" when the path does not resolve.
  static std::string GetFieldValueAsString(const InteractionConditional& conditional);
  // Forces every action object named by a "CurrentStateName" conditional into its state.
  void TransitionToRequiredStates() const;
};

}  // namespace Quorvanta::InteractionSystem
