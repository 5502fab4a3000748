/*
 * Converts three enumerations to the names used in definitions and back. Each table is indexed by
 * the enumerator's number, so one array serves both directions: NameOf looks up by position, and
 * Parse searches for an exact match and returns the position as the value.
 */
#include "electrical/ElectricalEnums.h"

#include <array>

namespace Quorvanta::Electrical {

namespace {

// The order must follow the numbers in the header; swapping two entries would still compile and
// give wrong names both ways.
constexpr std::array<std::string_view, 15> kMeasurableNames = {
    "potential", "pd",       "current",     "resistance", "capacitance",
    "phase",     "pressure", "temperature", "intensity",  "speed",
    "frequency", "position", "volume",      "constant",   "power"};
constexpr std::array<std::string_view, 6> kStateNames = {"normal",   "active",   "faulted",
                                                         "isolated", "unsealed", "intermediate"};
constexpr std::array<std::string_view, 8> kConditionNames = {
    "manual",   "equal",          "notEqual",    "greaterThan",
    "lessThan", "greaterOrEqual", "lessOrEqual", "timed"};

template <class E, size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
  // A negative number becomes a very large index here, so one comparison catches both ends of the
  // range and yields an empty name.
  const auto i = static_cast<size_t>(value);
  return i < N ? names[i] : std::string_view();
}

template <class E, size_t N>
std::optional<E> Parse(const std::array<std::string_view, N>& names, std::string_view name) {
  for (size_t i = 0; i < N; ++i) {
    if (names[i] == name) return static_cast<E>(i);
  }
  // An unknown or differently cased name, such as "Current", gives nothing, and the caller decides
  // what that means.
  return std::nullopt;
}

}  // namespace

std::string_view MeasurableName(Measurable value) {
  return NameOf(kMeasurableNames, value);
}
std::optional<Measurable> ParseMeasurable(std::string_view name) {
  return Parse<Measurable>(kMeasurableNames, name);
}
std::string_view StateNameName(StateName value) {
  return NameOf(kStateNames, value);
}
std::optional<StateName> ParseStateName(std::string_view name) {
  return Parse<StateName>(kStateNames, name);
}
std::string_view ThresholdConditionName(ThresholdCondition value) {
  return NameOf(kConditionNames, value);
}
std::optional<ThresholdCondition> ParseThresholdCondition(std::string_view name) {
  return Parse<ThresholdCondition>(kConditionNames, name);
}

}  // namespace Quorvanta::Electrical
