/*
 * Runs one deferred action and measures it, so that its weight can grow from a given guess into an
 * estimate in seconds.
 */
#include "core/LoadingAction.h"

#include "engine/runtime/Time.h"

namespace Quorvanta::Json {

LoadingAction::LoadingAction(engine::Delegate<> actionValue, float weightValue,
                             std::function<float()> progressValue)
    : action(std::move(actionValue)), progress(std::move(progressValue)), weight(weightValue) {}

void LoadingAction::InvokeAction() {
  action();
  startTime = engine::Time::realtimeSinceStartup();
}

bool LoadingAction::IsDone() const {
  return !progress || progress() >= 1.0f;
}

float LoadingAction::GetProgress() {
  if (!progress) return 1.0f;
  progressCache = progress();
  return progressCache * weight;
}

void LoadingAction::UpdateWeight() {
  // Works on the progress cached by the last GetProgress. The open bounds avoid a division by zero
  // and freeze the weight once the action reports 1. For example, 3 seconds at progress 0.25 give
  // a weight of 12.
  if (progressCache > 0.0f && progressCache < 1.0f) {
    weight = (engine::Time::realtimeSinceStartup() - startTime) / progressCache;
  }
}

}  // namespace Quorvanta::Json
