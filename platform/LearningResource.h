#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/WebPlatformDatum.h"

namespace Quorvanta::UI {
class DialogLoading;
}

namespace Quorvanta::WebPlatform {

// A launchable item of the platform.
class ActivityItem : public WebPlatformDatum {
 public:
  std::string name;
  std::string description;
  std::string screenshot;

  // Does nothing here; a learning resource launches its scenario.
  virtual void Launch(UI::DialogLoading* loadingDialog = nullptr);
};

enum class LevelMode : int32_t { training = 0, challenge = 1, assessment = 2, none = 3 };

// One scenario launch: the platform's record of a learning resource.
class LearningResource : public ActivityItem,
                         public std::enable_shared_from_this<LearningResource> {
 public:
  std::string learning_resource_version_id;
  // The launch content, delivered encrypted by the platform.
  std::string meta_data;
  std::string level_mode;
  int32_t version = 1;
  std::string scene_id;
  std::vector<std::string> resource_data_ids;
  // Set when the launched scene reports completion.
  bool loaded = false;

  // The level mode named exactly by `level_mode`; `none` for any other text.
  LevelMode level_mode_enum() const;

  // Makes this record the current learning resource and, once its launch content is
  // present, launches it.
  void Launch(UI::DialogLoading* loadingDialog = nullptr) override;
};

}  // namespace Quorvanta::WebPlatform
