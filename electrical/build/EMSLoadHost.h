#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"

namespace Quorvanta::Electrical {

// One "EMSInitialization" resource data document as the loader lists it: `id` is the
// loader's own handle for fetching it; an empty `region` means every region.
struct InitialActionsDocument {
  std::string id;
  std::string region;
};

// What the model's loading stages ask of the scenario loader, so that the model does not
// depend on the loader itself. The loader installs its host (Json::LoaderEMSHost) with
// SystemController::SetLoadHost; a world without one loads no definition (the model stays
// empty, see InitializeEMSSystem).
class IEMSLoadHost {
 public:
  virtual ~IEMSLoadHost() = default;

  // Joins loading stage `bucket` ("EMS" or "EMSInit") with `weight`: the loader runs
  // `run` once when the stage starts and reads `progress` (0 to 1) until it reports 1.
  virtual void AddLoadingObject(const std::string& bucket, engine::Delegate<> run,
                                std::function<float()> progress, float weight) = 0;
  // Ends the load with a fatal error. With a non-empty `retry` the alert offers to try
  // the failed step again, which the loader does by calling `retry`; an empty one means
  // no retry.
  virtual void HandleFatalError(const std::string& message, engine::Delegate<> retry) = 0;
  // Fetches the text of the scene's first "SystemDefinition" resource data: `onText` with
  // the text (possibly empty), or `onError` with a failure text; an empty error text
  // (sent on success too) means nothing. False, with neither called, when the scene has
  // no such resource data.
  virtual bool FetchSystemDefinition(engine::Delegate<const std::string&> onText,
                                     engine::Delegate<const std::string&> onError) = 0;

  // The "EMSInitialization" documents of the current learning resource, followed by those
  // of its scene; empty when there is no current learning resource.
  virtual std::vector<InitialActionsDocument> InitialActionsDocuments() = 0;
  // The activity's region text ("us", "za"; empty when none is set).
  virtual std::string ActivityRegion() = 0;
  // Fetches the text of one listed document: `onText` with the text (possibly empty), or
  // `onError` with a failure text; an empty error text (sent on success too) means
  // nothing. Either may come at once or in a later frame.
  virtual void FetchInitialActions(const InitialActionsDocument& document,
                                   engine::Delegate<const std::string&> onText,
                                   engine::Delegate<const std::string&> onError) = 0;
};

}  // namespace Quorvanta::Electrical
