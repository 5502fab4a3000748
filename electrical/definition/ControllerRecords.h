/*
 * Holds the stored form of a control board as nested values: the board owns its states, and each
 * state owns its transitions and entry actions. Transitions refer to their target state by name,
 * so renaming a state means changing every `toState` that names it.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "electrical/ElectricalEnums.h"
#include "electrical/model/LocaleSelector.h"
#include "engine/core/Guid.h"
#include "engine/math/Vector3.h"

namespace Quorvanta::Electrical {

// What a control-board transition watches.
enum class ControllerThresholdConditionType : int32_t {
  // Definitions are written with enums as numbers, so existing values here and in
  // StateEntryActionType must keep their meaning.
  propertyValueLess = 0,
  propertyValueGreater = 1,
  propertyValueEqual = 2,
  stateEntry = 3,
  stateExit = 4,
  timed = 5,
  counterValueLess = 6,
  counterValueGreater = 7,
  counterValueEqual = 8,
};

// What a control-board state does when entered.
enum class StateEntryActionType : int32_t {
  changeLocaleState = 0,
  changePropertyValue = 1,
  incrementCounter = 2,
  decrementCounter = 3,
  setCounter = 4,
};

struct ControllerStateTransitionDatum {
  int32_t grp = 0;
  std::string toState;
  ControllerThresholdConditionType condition = ControllerThresholdConditionType::propertyValueLess;
  // Index path of the watched node; the default is the first top-level node, not an empty path.
  std::vector<int32_t> localeIndex{0};
  std::string _localeGuid;
  Measurable propertyName = Measurable::potential;
  float propertyThreshold = 0.0f;
  StateName stateName = StateName::normal;
  // Tested by DefinitionFormat::Validate for timed transitions only: one that leads back to its
  // own state needs a limit above 0.
  float timeLimit = 0.0f;
  std::string counterName;
  int32_t counterValue = 0;

  // Parsed from the text on each call; setting it does not touch `localeIndex`.
  engine::Guid LocaleGuid() const;
  void LocaleGuid(const engine::Guid& value);
};

struct ControllerStateEntryAction {
  StateEntryActionType type = StateEntryActionType::changeLocaleState;
  LocaleSelector locale;
  StateName toState = StateName::normal;
  Measurable propertyName = Measurable::potential;
  float newValue = 0.0f;
  std::string counterName;
};

struct ControllerStateDatum {
  ControllerStateDatum() = default;
  ControllerStateDatum(std::string stateName, engine::Vector3 position)
      : name(std::move(stateName)), cachedEditorPosition(position) {}

  std::string name;
  std::vector<ControllerStateTransitionDatum> transitions;
  std::vector<ControllerStateEntryAction> actions;
  engine::Vector3 cachedEditorPosition;
};

// The appliance control board of a definition. A new board holds the states "ENTRY"
// and "EXIT".
class ControllerDatum {
 public:
  ControllerDatum();

  std::vector<ControllerStateDatum> states;
};

}  // namespace Quorvanta::Electrical
