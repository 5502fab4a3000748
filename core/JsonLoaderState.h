#pragma once

#include <vector>

#include "core/JsonLoaderObject.h"

namespace Quorvanta::Json::detail {

// The static state of the scenario loader; each engine world starts afresh.
struct LoaderState {
  JsonLoaderObject::Buckets buckets;
  bool finishedLoading = false;
  ActivityController::BothandsMode botHandsMode = ActivityController::BothandsMode::None;
  JsonLoaderObject::RegressionMode regressionMode = JsonLoaderObject::RegressionMode::None;
  bool tabletMode = false;
  bool sceneHasAwoken = false;
  bool sceneHasStarted = false;
  bool unloading = false;
  int fatalErrors = 0;
  std::vector<engine::Delegate<>> persistentOnSceneExitCallback;
  std::vector<engine::Delegate<>> onSceneExitCallback;
};

LoaderState& loaderState();

}  // namespace Quorvanta::Json::detail
