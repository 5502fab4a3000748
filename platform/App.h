#pragma once

#include <string>
#include <vector>

#include "platform/LearningResource.h"

namespace Quorvanta::WebPlatform {

// An app of the platform: a product with its scenes.
class App : public ActivityItem {
 public:
  struct SceneID {
    std::string id;
    std::string name;
  };
  std::vector<SceneID> scenes;
};

}  // namespace Quorvanta::WebPlatform
