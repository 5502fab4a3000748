/*
 * Gives the electrical model access to the scenario loader: it queues work in a loading stage
 * chosen by name, passes on fatal errors and fetches document texts. The object keeps no state;
 * the current learning resource and the loading scene are looked up again on each call. Initial
 * actions take two steps, first listing the documents and then fetching one by its id. Texts and
 * errors come back through the caller's callbacks.
 */
#include "core/scenario/LoaderEMSHost.h"

#include <array>

#include "core/scenario/ActivityController.h"
#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/Log.h"
#include "platform/LearningResource.h"
#include "platform/ResourceDataExtensions.h"
#include "platform/Scene.h"

namespace Quorvanta::Json {

namespace {
// The order must match LoadingBucket::Bucket, because BucketNamed casts the index to that enum:
// "EMS" at index 5 becomes the bucket with value 5. Add or move a name together with its enum
// value. An array with too few names would still compile, leaving null pointers at the end that
// must not be compared with a string.
constexpr std::array<const char*, LoadingBucket::kBucketCount> kBucketNames = {"AO",
                                                                               "AssetBundle",
                                                                               "Audio",
                                                                               "DownloadResources",
                                                                               "DR",
                                                                               "EMS",
                                                                               "EMSInit",
                                                                               "GroupAction",
                                                                               "House",
                                                                               "L2L",
                                                                               "PG",
                                                                               "Probe",
                                                                               "S3TL",
                                                                               "SP",
                                                                               "TeleportImg",
                                                                               "Tool",
                                                                               "Material",
                                                                               "Texture",
                                                                               "UI",
                                                                               "VRTP",
                                                                               "Wire",
                                                                               "WRT",
                                                                               "WorldSpaceText"};
}

// The match is exact, including case: "Texture" gives the bucket with value 17, "texture" gives
// none.
std::optional<LoadingBucket::Bucket> LoaderEMSHost::BucketNamed(const std::string& name) {
  for (size_t i = 0; i < kBucketNames.size(); ++i) {
    if (name == kBucketNames[i]) return static_cast<LoadingBucket::Bucket>(i);
  }
  return std::nullopt;
}

// Work for an unknown stage name is logged and dropped, so its `run` is never called and the
// caller gets no other sign of it.
void LoaderEMSHost::AddLoadingObject(const std::string& bucket, engine::Delegate<> run,
                                     std::function<float()> progress, float weight) {
  const auto key = BucketNamed(bucket);
  if (!key) {
    engine::Log::ErrorFormat("No loading stage is named \"{0}\".", bucket);
    return;
  }
  JsonLoaderObject::AddLoadingObject(*key, std::move(run), std::move(progress), weight);
}

// An empty retry is passed on as it is and leads to an alert without a retry button.
void LoaderEMSHost::HandleFatalError(const std::string& message, engine::Delegate<> retry) {
  JsonLoaderObject::HandleFatalError(message, std::move(retry));
}

namespace {

// Null when there is no loader object, so callers must check before they read documents.
std::shared_ptr<WebPlatform::Scene> LoadingScene() {
  JsonLoaderObject* loaderObject = JsonLoaderObject::Instance();
  return loaderObject ? loaderObject->getScene() : nullptr;
}

// The documents of the current learning resource and its scene that hold initial actions.
std::vector<std::shared_ptr<WebPlatform::ResourceData>> InitialActionDocuments() {
  std::vector<std::shared_ptr<WebPlatform::ResourceData>> documents;
  auto resource = ActivityController::currentLearningResource();
  // Without a current learning resource the list is empty, even if a scene is loading.
  if (!resource) return documents;
  documents = resource->GetResourceDataOfType("EMSInitialization");
  if (auto scene = LoadingScene()) {
    // The scene's documents go after the resource's. FetchInitialActions takes the first match, so
    // the resource's document wins when both have the same id.
    for (auto& document : scene->GetResourceDataOfType("EMSInitialization")) {
      documents.push_back(std::move(document));
    }
  }
  return documents;
}

}  // namespace

// Null entries are left out. The id is what FetchInitialActions needs to find the document again.
std::vector<Electrical::InitialActionsDocument> LoaderEMSHost::InitialActionsDocuments() {
  std::vector<Electrical::InitialActionsDocument> listed;
  for (const auto& document : InitialActionDocuments()) {
    if (document) listed.push_back({document->id, document->region});
  }
  return listed;
}

std::string LoaderEMSHost::ActivityRegion() {
  return ActivityController::region_str();
}

// Searches the documents anew instead of relying on the earlier listing. If the resource or scene
// has changed since and the id is gone, the caller hears of it through onError.
void LoaderEMSHost::FetchInitialActions(const Electrical::InitialActionsDocument& listed,
                                        engine::Delegate<const std::string&> onText,
                                        engine::Delegate<const std::string&> onError) {
  for (const auto& document : InitialActionDocuments()) {
    if (!document || document->id != listed.id) continue;
    // The lambdas adapt the delegate types: GetJsonData takes delegates with a string by value,
    // the caller's take a const reference. They hold copies of the caller's delegates, so the
    // fetch may finish after this call returns.
    WebPlatform::ResourceDataExtensions::GetJsonData(
        document, engine::Delegate<std::string>([onText](std::string text) { onText(text); }), {},
        engine::Delegate<std::string>([onError](std::string error) { onError(error); }));
    return;
  }
  onError("No initial-actions document has the id \"" + listed.id + "\".");
}

// False means that no fetch was started and neither callback will be called, so the caller must go
// on by itself. True means only that the text was requested. Unlike initial actions, the
// definition is looked for in the scene alone, and the first document is used if there are
// several.
bool LoaderEMSHost::FetchSystemDefinition(engine::Delegate<const std::string&> onText,
                                          engine::Delegate<const std::string&> onError) {
  auto scene = LoadingScene();
  if (!scene) return false;
  auto documents = scene->GetResourceDataOfType("SystemDefinition");
  if (documents.empty()) return false;
  WebPlatform::ResourceDataExtensions::GetJsonData(
      documents.front(),
      engine::Delegate<std::string>([onText](std::string text) { onText(text); }), {},
      engine::Delegate<std::string>([onError](std::string error) { onError(error); }));
  return true;
}

}  // namespace Quorvanta::Json
