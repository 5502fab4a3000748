#pragma once

#include "core/ActivityContext.h"
#include "platform/LearningResource.h"

namespace Quorvanta::UI::ResourceUI {

// The level mode of the current learning resource; `none` without one.
inline WebPlatform::LevelMode CurrentLevelMode() {
  const auto& resource = ActivityContext::currentLearningResource();
  return resource ? resource->level_mode_enum() : WebPlatform::LevelMode::none;
}

}  // namespace Quorvanta::UI::ResourceUI
