#pragma once

#include <functional>

#include "engine/core/Delegate.h"

namespace Quorvanta::Json {

// One deferred initialisation queued in a loading stage, with its optional progress.
class LoadingAction {
 public:
  LoadingAction(engine::Delegate<> action, float weight, std::function<float()> progress);

  // Runs the action and stamps the real time it started.
  void InvokeAction();
  // Done when there is no progress function, or once it reports at least 1.
  bool IsDone() const;
  // The weighted progress; refreshes the cached progress value.
  float GetProgress();
  float GetWeight() const { return weight; }
  // Re-estimates the weight as the action's expected total duration in seconds.
  void UpdateWeight();

  engine::Delegate<> action;
  std::function<float()> progress;
  float weight = 1.0f;
  float startTime = 0.0f;
  float progressCache = 0.0f;
};

}  // namespace Quorvanta::Json
