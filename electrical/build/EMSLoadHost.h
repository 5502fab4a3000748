#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Delegate.h"

namespace Quorvanta::Electrical {

// What the model's loading stages ask of the scenario loader: a stand-in seam until the
// loader itself lands. The loader installs one with SystemController::SetLoadHost; a
// world without one loads no definition (the model stays empty, see InitializeEMSSystem).
class IEMSLoadHost {
 public:
  virtual ~IEMSLoadHost() = default;

  // Joins loading stage `bucket` with `weight`: the loader runs `run` once when the stage
  // starts and reads `progress` (0 to 1) until it reports 1.
  virtual void AddLoadingObject(const std::string& bucket, engine::Delegate<> run,
                                std::function<float()> progress, float weight) = 0;
  // Ends the load with a fatal error and no retry.
  virtual void HandleFatalError(const std::string& message) = 0;
  // Fetches the text of the scene's first "SystemDefinition" resource data: `onText` with
  // the text (possibly empty), or `onError` with a failure text; an empty error text
  // (sent on success too) means nothing. False, with neither called, when the scene has
  // no such resource data.
  virtual bool FetchSystemDefinition(engine::Delegate<const std::string&> onText,
                                     engine::Delegate<const std::string&> onError) = 0;
};

}  // namespace Quorvanta::Electrical
