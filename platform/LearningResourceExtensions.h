#pragma once

#include <memory>
#include <string>

#include "engine/core/Delegate.h"
#include "platform/Bridge.h"
#include "platform/LearningResource.h"
#include "platform/ResourceData.h"

namespace Quorvanta::WebPlatform {

// Operations on a learning resource: its documents, its launch content and its scenario
// parameters.
class LearningResourceExtensions {
 public:
  // Creates the document for the current app and user; when the platform has stored it,
  // the given document joins the resource's `resource_data` and onFinished gets it.
  static void AddResourceData(const std::shared_ptr<LearningResource>& resource,
                              const std::shared_ptr<ResourceData>& document,
                              engine::Delegate<std::shared_ptr<ResourceData>> onFinished = {},
                              ProgressCallback onProgress = {});

  // Makes sure `meta_data` is present and readable: present already, it reports (1, done)
  // at once; otherwise the record is fetched and its launch content decrypted with the
  // resource's cipher. Text that does not decrypt is kept when it is not empty (plain
  // JSON), else the unencrypted form is fetched. Completion is the done report of
  // onProgress; fetch errors are not reported (the content is then missing).
  static void GetLearningResourceMetaData(const std::shared_ptr<LearningResource>& resource,
                                          ProgressCallback onProgress);
  // The same without decryption: the "failsafe" form of the record.
  static void GetLearningResourceMetaDataUnencrypted(
      const std::shared_ptr<LearningResource>& resource, ProgressCallback onProgress);

  // The value of scenario parameter `key` of the resource ("" when there is none). The
  // parameters are read from the resource's first "ScenarioParameters" document on the
  // first lookup and kept on the resource; without such a document the resource keeps an
  // empty list and the callback gets "" at once.
  static void GetScenarioParameterValue(const std::shared_ptr<LearningResource>& resource,
                                        const std::string& key,
                                        engine::Delegate<std::string> callback);
};

}  // namespace Quorvanta::WebPlatform
