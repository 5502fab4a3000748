#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Quorvanta {

// The icons a node shows per state in wiring diagrams. The numbers are stored in
// authored diagram data, so the order never changes.
enum class WiringDiagramIconEnum : int32_t {
  BURNER_NORMAL = 0,
  CAPACITOR_NORMAL = 1,
  CHANGEOVERSWITCH_ACTIVE = 2,
  CHANGEOVERSWITCH_NORMAL = 3,
  CLOSEDSWITCH = 4,
  COOLINGTHERMOSTAT_CLOSED = 5,
  COOLINGTHERMOSTAT_OPEN = 6,
  FLAMESENSOR_NORMAL = 7,
  FUSE_NORMAL = 8,
  HEATINGTHERMOSTAT_CLOSED = 9,
  HPCO_ACTIVE = 10,
  HPCO_NORMAL = 11,
  LIGHTDEPENDENTRESISTOR_NORMAL = 12,
  LIQUIDLEVELSWITCH_ACTIVE = 13,
  LIQUIDLEVELSWITCH_NORMAL = 14,
  LPCO_ACTIVE = 15,
  LPCO_NORMAL = 16,
  MOTOR_NORMAL = 17,
  OPENSWITCH = 18,
  RELAYCONTACTS_CLOSED = 19,
  RELAYCONTACTS_OPEN = 20,
  RESISTIVEHEATER_NORMAL = 21,
  RESISTIVELOAD_NORMAL = 22,
  SCREWTERMINAL_NORMAL = 23,
  TERMINAL_NORMAL = 24,
  THERMALCUTOUT_ACTIVE = 25,
  THERMALOVERLOAD_NORMAL = 26,
  THERMISTOR_NORMAL = 27,
  THREEPHASEMOTOR_NORMAL = 28,
  TRANSFORMER_NORMAL = 29,
  TWOPHASEMOTOR_NORMAL = 30,
  EXHAUST = 31,
  INTAKE = 32,
  DOOR_CLOSED = 33,
  DOOR_OPEN = 34,
  _4WAYSWITCH_ACTIVE = 35,
  _4WAYSWITCH_NORMAL = 36,
  SINGLEPOLEBREAKER_ACTIVE = 37,
  SINGLEPOLEBREAKER_NORMAL = 38,
  DOUBLEPOLEBREAKER_ACTIVE = 39,
  DOUBLEPOLEBREAKER_NORMAL = 40,
  LIGHTBULB = 41,
  SINGLERECEPTACLE = 42,
  GFCISENSOR = 43,
  GFCITESTSWITCH_NORMAL = 44,
  GFCITESTSWITCH_ACTIVE = 45,
  DIMMER = 46,
  GROUND = 47,
};

namespace Electrical {

// The kind of a physical property; a node holds at most one property per kind.
enum class Measurable : int32_t {
  potential = 0,
  pd = 1,
  current = 2,
  resistance = 3,
  capacitance = 4,
  phase = 5,
  pressure = 6,
  temperature = 7,
  intensity = 8,
  speed = 9,
  frequency = 10,
  position = 11,
  volume = 12,
  constant = 13,
  power = 14,
};

// The name of a node's state; a node holds at most one state per name.
enum class StateName : int32_t {
  normal = 0,
  active = 1,
  faulted = 2,
  isolated = 3,
  unsealed = 4,
  intermediate = 5,
};

// How a threshold transition compares its value with its threshold.
enum class ThresholdCondition : int32_t {
  manual = 0,
  equal = 1,
  notEqual = 2,
  greaterThan = 3,
  lessThan = 4,
  greaterOrEqual = 5,
  lessOrEqual = 6,
  timed = 7,
};

// The names as the definition writes them; matching is exact and case-sensitive.
std::string_view MeasurableName(Measurable value);
std::optional<Measurable> ParseMeasurable(std::string_view name);
std::string_view StateNameName(StateName value);
std::optional<StateName> ParseStateName(std::string_view name);
std::string_view ThresholdConditionName(ThresholdCondition value);
std::optional<ThresholdCondition> ParseThresholdCondition(std::string_view name);

}  // namespace Electrical
}  // namespace Quorvanta
