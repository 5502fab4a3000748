#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/LoadingBucket.h"
#include "electrical/build/EMSLoadHost.h"

namespace Quorvanta::Json {

// The scenario loader as the electrical model sees it: its stages, its fatal-error path
// and the documents of the scene being loaded.
class LoaderEMSHost final : public Electrical::IEMSLoadHost {
 public:
  // The stage of a bucket name ("EMS", "EMSInit", ...); none for an unknown name.
  static std::optional<LoadingBucket::Bucket> BucketNamed(const std::string& name);

  void AddLoadingObject(const std::string& bucket, engine::Delegate<> run,
                        std::function<float()> progress, float weight) override;
  void HandleFatalError(const std::string& message, engine::Delegate<> retry) override;
  bool FetchSystemDefinition(engine::Delegate<const std::string&> onText,
                             engine::Delegate<const std::string&> onError) override;
  std::vector<Electrical::InitialActionsDocument> InitialActionsDocuments() override;
  std::string ActivityRegion() override;
  void FetchInitialActions(const Electrical::InitialActionsDocument& document,
                           engine::Delegate<const std::string&> onText,
                           engine::Delegate<const std::string&> onError) override;
};

}  // namespace Quorvanta::Json
