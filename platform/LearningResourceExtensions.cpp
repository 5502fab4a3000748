/*
 * Stores documents for a learning resource, makes its launch content readable and looks up its
 * scenario parameters. Results are kept on the resource record itself, so once `meta_data` or
 * `scenarioParameters` is filled, a later call answers at once without a request. The lambdas
 * handed to the bridge share ownership of the resource until they are released, while the
 * parameter lookup holds it weakly.
 */
#include "platform/LearningResourceExtensions.h"

#include "core/ActivityContext.h"
#include "core/ScenarioParameterDataList.h"
#include "engine/core/Log.h"
#include "platform/ActivityBridge.h"
#include "platform/ResourceDataExtensions.h"
#include "platform/SimpleAES.h"
#include "platform/UserBridge.h"

namespace Quorvanta::WebPlatform {

void LearningResourceExtensions::AddResourceData(
    const std::shared_ptr<LearningResource>& resource,
    const std::shared_ptr<ResourceData>& document,
    engine::Delegate<std::shared_ptr<ResourceData>> onFinished, ProgressCallback onProgress) {
  // A null document ends the call without onFinished. A null resource does not: the document is
  // still created, but joins no list.
  if (!document) return;
  document->app_id = ActivityContext::currentAppId();
  // With no current user the document keeps the author it came with.
  if (const std::shared_ptr<User>& user = UserBridge::user()) document->author = user->name;
  ActivityBridge::CreateResourceData<ResourceData>(
      document,
      [resource, document, onFinished](std::shared_ptr<ResourceData> /*stored*/) {
        // The caller's own object joins the list and goes to onFinished; the one the bridge passes
        // back is ignored. Nothing looks for duplicates, so adding a document twice lists it
        // twice.
        if (resource) resource->resource_data.push_back(document);
        onFinished(document);
      },
      std::move(onProgress), {});
}

void LearningResourceExtensions::GetLearningResourceMetaData(
    const std::shared_ptr<LearningResource>& resource, ProgressCallback onProgress) {
  if (!resource) return;
  if (!resource->meta_data.empty()) {
    onProgress(1.0f, true);
    return;
  }
  ActivityBridge::GetLearningResourceMetaData<LearningResource>(
      resource, [resource, onProgress](float progress, bool done) {
        // Progress passes straight through, but the done report is held back until the text has
        // been decrypted, because callers read `meta_data` as soon as they see it.
        if (!done) {
          onProgress(progress, false);
          return;
        }
        std::string error;
        // `meta_data` is replaced only when decryption succeeds, so after a failure the fetched
        // text is still there for the fallback below to judge.
        if (std::optional<std::string> plain =
                SimpleAES(resource->id).DecryptString(resource->meta_data, &error)) {
          resource->meta_data = std::move(*plain);
          onProgress(progress, true);
          return;
        }
        GetLearningResourceMetaDataUnencrypted(resource, onProgress);
      });
}

void LearningResourceExtensions::GetLearningResourceMetaDataUnencrypted(
    const std::shared_ptr<LearningResource>& resource, ProgressCallback onProgress) {
  if (!resource) return;
  if (!resource->meta_data.empty()) {
    onProgress(1.0f, true);
    return;
  }
  ActivityBridge::GetLearningResourceMetaDataUnencrypted<LearningResource>(resource,
                                                                           std::move(onProgress));
}

void LearningResourceExtensions::GetScenarioParameterValue(
    const std::shared_ptr<LearningResource>& resource, const std::string& key,
    engine::Delegate<std::string> callback) {
  if (!resource) {
    callback(std::string());
    return;
  }
  if (resource->scenarioParameters) {
    callback(resource->scenarioParameters->ValueOf(key));
    return;
  }
  const std::vector<std::shared_ptr<ResourceData>> documents =
      resource->GetResourceDataOfType("ScenarioParameters");
  if (documents.empty()) {
    // The empty list marks the search as finished: later lookups take the branch above, and a
    // document added afterwards is not consulted until the list is dropped.
    resource->scenarioParameters = std::make_shared<ScenarioParameterDataList>();
    callback(std::string());
    return;
  }
  // The document keeps its callers, and the resource keeps the document: the caller
  // holds the resource weakly so that neither keeps the other alive.
  std::weak_ptr<LearningResource> weak = resource;
  ResourceDataExtensions::GetJsonData(documents.front(), [weak, key, callback](std::string text) {
    std::shared_ptr<LearningResource> owner = weak.lock();
    // If the resource is gone by the time the text arrives, the callback is never called.
    if (!owner) return;
    // Another lookup may have read the list meanwhile; the first reading stays.
    if (!owner->scenarioParameters) {
      auto list = std::make_shared<ScenarioParameterDataList>();
      std::string error;
      // The list is stored even when the text does not read, so the warning is not repeated and
      // later lookups do not go back to the document.
      if (!ScenarioParameterDataList::FromDocumentText(text, *list, &error)) {
        engine::Log::WarningFormat(
            "The scenario parameters of learning resource {0} do not read: {1}", owner->id, error);
      }
      owner->scenarioParameters = std::move(list);
    }
    callback(owner->scenarioParameters->ValueOf(key));
  });
}

}  // namespace Quorvanta::WebPlatform
