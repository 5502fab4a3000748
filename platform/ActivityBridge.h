#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Delegate.h"
#include "platform/LearningResource.h"
#include "platform/PlatformBridge.h"

namespace Quorvanta::WebPlatform {

// The catalogue of the platform's content endpoints (the members the launch uses).
class ActivityBridge {
 public:
  // The platform version this build reads and writes; -1 marks a QA launch, whose reads
  // go without a version query and fetch the latest data.
  static constexpr int32_t kDefaultAppVersion = 5;
  static int32_t& productAppVersion();
  static int32_t appVersion() { return productAppVersion(); }

  // "/learning_resource/<id>" read over the given record; never carries a version query.
  template <class T>
  static void GetLearningResourceOverwrite(std::shared_ptr<T> learningResource,
                                           engine::Delegate<float, bool> onProgress,
                                           engine::Delegate<std::string> onError) {
    static_assert(std::is_base_of_v<LearningResource, T>);
    const std::string id = learningResource ? learningResource->id : std::string();
    PlatformBridge::GetOverwrite("/learning_resource/" + PlatformBridge::EscapeDataString(id),
                                 std::move(learningResource), std::move(onProgress),
                                 std::move(onError));
  }
};

}  // namespace Quorvanta::WebPlatform
