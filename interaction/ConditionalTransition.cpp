/*
 * Evaluates authored conditions against live values in the scene. Each target value is read along
 * its property path and turned into text, then compared with the authored text, as a number where
 * possible. AreConditionalsPassed evaluates every conditional first and only then lets
 * AnalyzeStatement combine the results. TransitionToRequiredStates works the other way round,
 * pushing targets into the authored states instead of testing them.
 */
#include "interaction/ConditionalTransition.h"

#include <any>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "core/EngineEventUtility.h"
#include "engine/core/Strings.h"
#include "engine/math/NumberFormat.h"
#include "interaction/Interaction.h"
#include "interaction/KindOf.h"

namespace Quorvanta::InteractionSystem {

namespace {

// A 32-bit float in the invariant form (surrounding white space allowed), or none.
std::optional<float> ParseNumber(const std::string& text) {
  const std::string trimmed = engine::Strings::Trim(text);
  if (trimmed.empty()) return std::nullopt;
  // Hexadecimal floats are no number here.
  if (trimmed.find_first_of("xX") != std::string::npos) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const float value = std::strtof(trimmed.c_str(), &end);
  // The whole text must be consumed, so "12px" is no number.
  if (end != trimmed.c_str() + trimmed.size()) return std::nullopt;
  return value;
}

// any_cast needs the exact stored type, so a value of a type not listed here becomes "" and its
// conditional fails. Booleans read "True" or "False", and an authored value must match that casing
// to be equal.
std::string ToText(const std::any& value) {
  if (!value.has_value()) return "";
  if (const auto* s = std::any_cast<std::string>(&value)) return *s;
  if (const auto* f = std::any_cast<float>(&value)) return engine::NumberFormat::General(*f);
  if (const auto* d = std::any_cast<double>(&value)) return engine::NumberFormat::General(*d);
  if (const auto* i = std::any_cast<int32_t>(&value)) return std::to_string(*i);
  if (const auto* l = std::any_cast<int64_t>(&value)) return std::to_string(*l);
  if (const auto* b = std::any_cast<bool>(&value)) return *b ? "True" : "False";
  return "";
}

}  // namespace

std::string ConditionalTransition::GetFieldValueAsString(
    const InteractionConditional& conditional) {
  const engine::Component* target = conditional.target.get();
  if (target == nullptr) return "";
  std::string path = conditional.propertyName;
  // A property link answers with its own copy of the value.
  if (path == "locale.currentValue" && IsKindOf(target, "LinkToProperty")) path = "currentValue";
  return ToText(EngineEventUtility::GetPublicFieldOrProperty(*target, path));
}

bool ConditionalTransition::IsConditionalPassed(const InteractionConditional& conditional,
                                                const std::string& /*actionId*/) {
  const std::string current = GetFieldValueAsString(conditional);
  const std::string& expected = conditional.propertyValue;
  // An unresolved or empty value fails under each comparator, NotEqualTo included.
  if (current.empty()) return false;
  const std::optional<float> currentNumber = ParseNumber(current);
  const std::optional<float> expectedNumber = ParseNumber(expected);
  switch (conditional.comparator) {
    case ConditionalComparator::GreaterThan:
      // A value that is no number cannot be ordered.
      return currentNumber && expectedNumber && *currentNumber > *expectedNumber;
    case ConditionalComparator::LessThan:
      return currentNumber && expectedNumber && *currentNumber < *expectedNumber;
    case ConditionalComparator::EqualTo:
      // Numbers compare by value, so "1.0" equals "1"; a numeric value against the text "abc" is
      // unequal.
      if (currentNumber) return expectedNumber && *expectedNumber == *currentNumber;
      return current == expected;
    case ConditionalComparator::NotEqualTo:
      if (currentNumber) return !expectedNumber || *expectedNumber != *currentNumber;
      return current != expected;
  }
  return true;
}

// Scans from the left and returns once a value settles the result: a true next to an OR gives
// true, a false after an AND gives false. For false, false, true joined by OR, the first two
// settle nothing and the last returns true.
bool ConditionalTransition::AnalyzeStatement(
    const std::vector<bool>& b, const std::vector<ConditionalCombinationOperator>& op) {
  using Op = ConditionalCombinationOperator;
  const size_t n = b.size();
  if (n == 0) return false;
  if (n == 1) return b[0];
  const auto opAt = [&op](size_t i) { return i < op.size() ? op[i] : Op::NONE; };
  for (size_t i = 0; i < n; ++i) {
    if (i == 0) {
      if (b[0] && opAt(0) == Op::OR) return true;
      if (!b[0] && opAt(0) == Op::AND) return false;
    } else if (i < n - 1) {
      if (opAt(i - 1) == Op::AND && !b[i]) return false;
      if (b[i] && (opAt(i - 1) == Op::OR || opAt(i) == Op::OR)) return true;
    } else {
      if (opAt(n - 2) == Op::AND) return b[n - 1];
      if (opAt(n - 2) == Op::OR && b[n - 1]) return true;
    }
  }
  // NONE settles nothing, so two true values joined by NONE end here as false.
  return false;
}

bool ConditionalTransition::AreConditionalsPassed(const std::string& actionId) const {
  if (conditionals.empty()) return false;
  if (conditionals.size() == 1) return IsConditionalPassed(conditionals[0], actionId);
  std::vector<bool> results;
  std::vector<ConditionalCombinationOperator> operators;
  for (size_t i = 0; i < conditionals.size(); ++i) {
    results.push_back(IsConditionalPassed(conditionals[i], actionId));
    // The last conditional's operator joins nothing and is ignored: three conditionals give two
    // operators.
    if (i + 1 < conditionals.size()) operators.push_back(conditionals[i].combinationOperator);
  }
  return AnalyzeStatement(results, operators);
}

void ConditionalTransition::TransitionToRequiredStates() const {
  for (const InteractionConditional& conditional : conditionals) {
    auto* interaction = dynamic_cast<Interaction*>(conditional.target.get());
    if (interaction == nullptr || conditional.propertyName != "CurrentStateName") continue;
    // The cast accepts any Interaction, so this check narrows it to action objects; a null target
    // has already failed the cast.
    if (!IsKindOf(interaction, "ActionObject")) continue;
    interaction->TransitionToState(conditional.propertyValue);
  }
}

}  // namespace Quorvanta::InteractionSystem
