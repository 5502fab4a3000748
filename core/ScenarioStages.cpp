/*
 * Gives subsystems one static place to join loading stages, register exit callbacks and reach the
 * scenario loader without depending on it. Load state lives per engine world, while the loader's
 * functions are held in a table of hooks. Requests go through a hook when it is set and otherwise
 * fall back to null, to nothing, or to logging and counting a fatal error.
 */
#include "core/ScenarioStages.h"

#include "engine/core/Log.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/PerWorld.h"

namespace Quorvanta {

namespace {
struct StageState {
  ScenarioStages::Buckets buckets;
  bool finishedLoading = false;
  ActivityContext::BothandsMode botHandsMode = ActivityContext::BothandsMode::None;
  ScenarioStages::RegressionMode regressionMode = ScenarioStages::RegressionMode::None;
  bool tabletMode = false;
  bool sceneHasAwoken = false;
  bool sceneHasStarted = false;
  bool unloading = false;
  int fatalErrors = 0;
  std::vector<engine::Delegate<>> persistentOnSceneExitCallback;
  std::vector<engine::Delegate<>> onSceneExitCallback;
};
engine::PerWorld<StageState> stages;
}  // namespace

// A plain static, unlike the state above: installed hooks stay in place when the engine world
// changes.
ScenarioStages::Hooks& ScenarioStages::hooks() {
  static Hooks installed;
  return installed;
}

ScenarioStages::Buckets& ScenarioStages::loadingBuckets() {
  return stages->buckets;
}
bool& ScenarioStages::finishedLoading() {
  return stages->finishedLoading;
}
ActivityContext::BothandsMode& ScenarioStages::botHandsMode() {
  return stages->botHandsMode;
}
ScenarioStages::RegressionMode& ScenarioStages::regressionMode() {
  return stages->regressionMode;
}
bool& ScenarioStages::tabletMode() {
  return stages->tabletMode;
}
bool& ScenarioStages::sceneHasAwoken() {
  return stages->sceneHasAwoken;
}
bool& ScenarioStages::sceneHasStarted() {
  return stages->sceneHasStarted;
}
bool& ScenarioStages::unloading() {
  return stages->unloading;
}
int& ScenarioStages::fatalErrors() {
  return stages->fatalErrors;
}
std::vector<engine::Delegate<>>& ScenarioStages::persistentExitCallbacks() {
  return stages->persistentOnSceneExitCallback;
}
std::vector<engine::Delegate<>>& ScenarioStages::exitCallbacks() {
  return stages->onSceneExitCallback;
}

void ScenarioStages::AddLoadingObject(Json::LoadingBucket::Bucket key, engine::Delegate<> action,
                                      std::function<float()> validation, float weight) {
  if (!engine::Application::isPlaying()) return;
  // Indexing inserts a null pointer for a new key, so the bucket is created on first use and later
  // calls with that key share it.
  auto& bucket = loadingBuckets()[key];
  if (!bucket) bucket = std::make_shared<Json::LoadingBucket>();
  // The action may run inside this call, if the bucket already takes future actions directly.
  bucket->AddAction(std::move(action), weight, std::move(validation));
}

void ScenarioStages::PersistentRegisterSceneExitCallback(engine::Delegate<> callback) {
  stages->persistentOnSceneExitCallback.push_back(std::move(callback));
}

void ScenarioStages::RegisterSceneExitCallback(engine::Delegate<> callback) {
  stages->onSceneExitCallback.push_back(std::move(callback));
}

// Prepares for another scenario by dropping queued work. The buckets stay in the map with their
// state and their future-action setting, and the finished, unloading and fatal-error values are
// left alone. The exit callbacks are discarded here, not run, so whoever needs them must run them
// first.
void ScenarioStages::Reset() {
  for (auto& [key, bucket] : loadingBuckets()) {
    if (bucket) bucket->Reset();
  }
  stages->persistentOnSceneExitCallback.clear();
  stages->sceneHasAwoken = false;
  stages->sceneHasStarted = false;
  stages->onSceneExitCallback.clear();
}

// Null has two causes: no hook is installed, or the hook itself returns null.
engine::Behaviour* ScenarioStages::loader() {
  return hooks().loader != nullptr ? hooks().loader() : nullptr;
}

std::shared_ptr<WebPlatform::Scene> ScenarioStages::scene() {
  return hooks().scene != nullptr ? hooks().scene() : nullptr;
}

void ScenarioStages::Load(std::shared_ptr<WebPlatform::Scene> scene,
                          engine::Delegate<float, bool> onProgress) {
  // Without a hook both arguments are dropped and onProgress is not called, so a caller must not
  // wait for it.
  if (hooks().load != nullptr) hooks().load(std::move(scene), std::move(onProgress));
}

void ScenarioStages::RequestLeave() {
  if (hooks().leave != nullptr) hooks().leave();
}

void ScenarioStages::HandleFatalError(const std::string& error, engine::Delegate<> retryAction) {
  // An installed hook takes over entirely: logging, counting and offering the retry are then its
  // task.
  if (hooks().fatalError != nullptr) {
    hooks().fatalError(error, std::move(retryAction));
    return;
  }
  // Without a hook the error is logged and counted, and retryAction is dropped without being
  // called.
  engine::Log::ErrorFormat("Fatal load error: {0}", error);
  ++stages->fatalErrors;
}

void ScenarioStages::ActivateFirstCard() {
  if (hooks().firstCard != nullptr) hooks().firstCard();
}

}  // namespace Quorvanta
