#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "electrical/ElectricalEnums.h"
#include "engine/core/Guid.h"

namespace Quorvanta::Electrical {

class LocaleInput;
class LocaleParameter;

// One initial property of a node: a Measurable name, a value, and the kind of property
// to make (0 plain, 1 dependent, 2 tickable, 3 equilibrated, 4 inverse, 5 cumulative).
struct PropertyDatum {
  PropertyDatum() = default;
  PropertyDatum(std::string propertyName, float propertyValue, int32_t kind = 0)
      : name(std::move(propertyName)), value(propertyValue), type(kind) {}

  std::string name;
  float value = 0.0f;
  int32_t type = 0;
};

// An output equation a parametric node uses while a state is current.
struct LocaleEquationOverride {
  LocaleEquationOverride() = default;
  LocaleEquationOverride(std::string output, std::string expression)
      : outputName(std::move(output)), equation(std::move(expression)) {}

  std::string outputName;
  std::string equation;
};

// An extra state of a node.
struct LocaleStateDatum {
  LocaleStateDatum() = default;
  explicit LocaleStateDatum(StateName state) : stateName(state) {}

  StateName stateName = StateName::normal;
  std::vector<LocaleEquationOverride> equationOverrides;
  // x and y of the state in the model editor.
  std::vector<float> cachedEditorPosition;
};

// An extra threshold transition of a node, by names.
struct StateTransitionDatum {
  StateTransitionDatum() = default;
  StateTransitionDatum(std::string from, std::string target, std::string conditionName,
                       float threshold, std::string propertyName)
      : frm(std::move(from)),
        to(std::move(target)),
        condition(std::move(conditionName)),
        metric(threshold),
        property(std::move(propertyName)) {}

  std::string frm;
  std::string to;
  // A ThresholdCondition name.
  std::string condition;
  float metric = 0.0f;
  // A Measurable name (for a parametric node, an input or output name); unused for timed.
  std::string property;
  // When not empty, the threshold is this property's value at every test.
  std::string metricProperty;
  // Also add the reverse transition.
  bool reciprocal = false;
};

// One node of the definition. `type` is the short class name within
// Quorvanta.Electrical.
class LocaleDatum {
 public:
  LocaleDatum() = default;
  virtual ~LocaleDatum() = default;

  std::string type;
  std::string name;
  std::string _guid;
  // GUID texts of every descendant the node type makes, depth first.
  std::vector<std::string> _childGuids;
  std::vector<PropertyDatum> propertyValues;
  std::vector<LocaleStateDatum> states;
  std::vector<StateTransitionDatum> stateTransitions;
  std::vector<float> cachedEditorPosition;
  bool MNAignore = false;
  bool hideInInspector = false;

  engine::Guid Guid() const;
  void Guid(const engine::Guid& value);
  // The parsed child GUIDs; an empty or malformed entry is the empty GUID.
  std::vector<engine::Guid> ChildGuids() const;
  void ChildGuids(const std::vector<engine::Guid>& values);
};

// One output of a parametric node.
struct LocaleOutputDatum {
  LocaleOutputDatum() = default;
  LocaleOutputDatum(std::string outputName, Measurable type, std::string expression = {})
      : name(std::move(outputName)), propertyType(type), equation(std::move(expression)) {}

  std::string name;
  Measurable propertyType = Measurable::potential;
  std::string equation;
};

// A node whose behaviour is a set of equations over inputs and constants.
class ParametricLocaleDatum : public LocaleDatum {
 public:
  // Shared with the built node.
  std::vector<std::shared_ptr<LocaleParameter>> constants;
  std::vector<std::shared_ptr<LocaleInput>> inputs;
  std::vector<LocaleOutputDatum> outputs;
  // True: a parametric electrical component (with two terminals).
  bool isPEC = false;
};

}  // namespace Quorvanta::Electrical
