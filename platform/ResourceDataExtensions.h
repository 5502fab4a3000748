#pragma once

#include <memory>
#include <string>

#include "engine/core/Delegate.h"
#include "platform/Bridge.h"
#include "platform/LearningResource.h"
#include "platform/ResourceData.h"
// LearningResourceExtensions (AddResourceData and the launch operations) lives there.
#include "platform/LearningResourceExtensions.h"

namespace Quorvanta::WebPlatform {

// The text of a resource data document, fetched once and shared by every caller.
class ResourceDataExtensions {
 public:
  // A received document answers onFinished at once and nothing else. Otherwise the caller
  // joins the queue; the first caller of a queue fetches the document, and its reply,
  // progress and error texts (the empty success text included) go to every queued caller.
  // A fetch that fails ends its queue: every waiter gets the error, and the next call
  // fetches anew.
  static void GetJsonData(const std::shared_ptr<ResourceData>& document,
                          engine::Delegate<std::string> onFinished,
                          ProgressCallback onProgress = {}, ErrorCallback onError = {});
  // Stores the document on the platform (its failures are not reported).
  static void UpdateResourceData(const std::shared_ptr<ResourceData>& document,
                                 engine::Delegate<std::shared_ptr<ResourceData>> onFinished,
                                 ProgressCallback onProgress = {});
  static void DeleteResourceData(const std::shared_ptr<ResourceData>& document,
                                 ProgressCallback onProgress = {});
};

}  // namespace Quorvanta::WebPlatform
