#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "electrical/definition/Connections.h"
#include "electrical/definition/LocaleDatum.h"
#include "electrical/model/LocaleParameter.h"
#include "engine/core/Delegate.h"
#include "engine/core/Guid.h"

namespace Quorvanta {
class SystemDefinition;
}
namespace Quorvanta::WebPlatform {
class ResourceData;
}

namespace Quorvanta::Electrical {

class EMSPrefab;
class Locale;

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
// and the changes made to this copy. The library operations (diagrams/authoring/) answer
// through callbacks on the main thread; an instance must be held by a shared pointer
// while one runs (a callback arriving after its release is dropped).
class EMSPrefabInstance : public std::enable_shared_from_this<EMSPrefabInstance> {
 public:
  // The outcome of an operation: empty on success, else the reason (also logged).
  using Done = engine::Delegate<const std::string&>;
  using DefinitionCallback = engine::Delegate<std::shared_ptr<SystemDefinition>>;
  // The instance's live nodes, or null when the template could not be read.
  using LocalesCallback = engine::Delegate<std::shared_ptr<std::vector<std::shared_ptr<Locale>>>>;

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

  // Not stored: the library record and the template (local changes applied) of the
  // last pull.
  std::shared_ptr<WebPlatform::ResourceData> resourceData;
  std::shared_ptr<EMSPrefab> prefab;

  // Reads the template from the library and applies the local changes: onFinished gets
  // the merged definition (template-local indices), or null when the library has no
  // record `originId`, the text does not read or a platform call fails; the reason then
  // goes to onError and the log, and the previous template is kept.
  void Pull(DefinitionCallback onFinished, Done onError = {});
  // Pulls, then has the model rebuild this copy from the merged definition. A failed
  // pull rebuilds nothing.
  void PullAndRebuild(Done onFinished = {});
  // Pulls and writes the merged template back into its record; once stored, the local
  // changes start afresh. A failure keeps them.
  void Push(Done onFinished = {});
  // Drops the local changes and rebuilds the copy from the library.
  void Revert(Done onFinished = {});
  // The model's live nodes of this copy, pulling first when no template was read yet.
  void GetLocales(LocalesCallback callback);
  void ReturnLocales(const std::shared_ptr<SystemDefinition>& definition,
                     const LocalesCallback& callback);
};

}  // namespace Quorvanta::Electrical
