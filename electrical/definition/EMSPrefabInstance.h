#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "electrical/definition/Connections.h"
#include "electrical/definition/LocaleDatum.h"
#include "electrical/model/LocaleParameter.h"
#include "engine/core/Guid.h"

namespace Quorvanta::Electrical {

// The change records of a placed model template, in template-local indices. Each extends
// a definition record with the local index of the node it changes.
struct PropertyDatumDelta : PropertyDatum {
  int32_t localIndex = 0;
};
struct StateTransitionDatumDelta : StateTransitionDatum {
  int32_t localIndex = 0;
};
struct LocaleStateDatumDelta : LocaleStateDatum {
  int32_t localIndex = 0;
};
struct LocaleEquationOverrideDelta : LocaleEquationOverride {
  int32_t localIndex = 0;
  StateName state = StateName::normal;
};
class LocaleParameterDelta : public LocaleParameter {
 public:
  int32_t localIndex = 0;
  std::string originalName;
};
class LocaleInputDelta : public LocaleInput {
 public:
  int32_t localIndex = 0;
  std::string originalName;
};
struct LocaleOutputDelta : LocaleOutputDatum {
  int32_t localIndex = 0;
  std::string originalName;
};

// The local changes made to one placed copy of a model template.
struct SystemDelta {
  std::vector<LocaleConnection> localeConnectionAdditions;
  std::vector<LocaleConnection> localeConnectionDeletions;
  std::vector<PropertyConnection> propertyConnectionAdditions;
  std::vector<PropertyConnection> propertyConnectionDeletions;
  std::vector<PropertyDatumDelta> propertyDeltas;
  std::vector<StateTransitionDatumDelta> stateTransitionDeltas;
  std::vector<StateTransitionDatumDelta> stateTransitionDeletions;
  std::vector<LocaleStateDatumDelta> stateDeltas;
  std::vector<LocaleStateDatumDelta> stateDeletions;
  std::vector<LocaleEquationOverrideDelta> equationOverrideDeltas;
  std::vector<std::shared_ptr<LocaleParameterDelta>> constantDeltas;
  std::vector<std::shared_ptr<LocaleParameterDelta>> constantDeletions;
  std::vector<std::shared_ptr<LocaleInputDelta>> inputDeltas;
  std::vector<std::shared_ptr<LocaleInputDelta>> inputDeletions;
  std::vector<LocaleOutputDelta> outputDeltas;
  std::vector<LocaleOutputDelta> outputDeletions;
};

// A model template placed into a definition by the model editor: where its nodes start
// and the changes made to this copy. These are the stored fields; fetching the template
// belongs to the authoring tools.
class EMSPrefabInstance {
 public:
  EMSPrefabInstance() = default;
  explicit EMSPrefabInstance(std::string origin) : originId(std::move(origin)) {}

  std::string originId;
  std::string name;
  std::string description;
  SystemDelta localChanges;
  // [0]: position in `locales` of its first node; [1]: in `parametricLocales`.
  std::vector<int32_t> startIndices;
  std::vector<std::string> _guids;

  std::vector<engine::Guid> guids() const;
  void guids(const std::vector<engine::Guid>& values);
};

}  // namespace Quorvanta::Electrical
