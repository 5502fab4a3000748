#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/LoadingBucket.h"
#include "core/ScenarioStages.h"
#include "core/SingletonComponent.h"
#include "core/scenario/ActivityController.h"
#include "core/scenario/LoadingText.h"
#include "engine/core/Delegate.h"
#include "engine/core/Signal.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace Quorvanta {
class LightingSettings;
}
namespace Quorvanta::WebPlatform {
class Scene;
}

namespace Quorvanta::Json {

// Owns one scenario load: fetches the scene's documents, brings the scene in from its
// JSON description or its scene bundle, builds the camera rig and runs the loading
// buckets in their fixed order until `finishedLoading`; leaving the scenario tears it
// all down again (UnloadSim). Lives on the object "SceneLoader: <scene id>".
class JsonLoaderObject : public SingletonComponent<JsonLoaderObject> {
 public:
  using RegressionMode = ScenarioStages::RegressionMode;
  using Buckets = ScenarioStages::Buckets;

  // Engine scenes the loader expects by name.
  static constexpr const char* kJsonLoaderScene = ScenarioStages::kJsonLoaderScene;
  static constexpr const char* kMainUIScene = ScenarioStages::kMainUIScene;
  static constexpr const char* kTabletMenuScene = ScenarioStages::kTabletMenuScene;
  static constexpr const char* kQuestMenuScene = ScenarioStages::kQuestMenuScene;

  JsonLoaderObject();
  ~JsonLoaderObject() override;

  // --- Shared state of the current load: the scenario stages' (core/ScenarioStages.h).
  static Buckets& loadingBuckets() { return ScenarioStages::loadingBuckets(); }
  static bool& finishedLoading() { return ScenarioStages::finishedLoading(); }
  static ActivityController::BothandsMode& botHandsMode() { return ScenarioStages::botHandsMode(); }
  static RegressionMode& regressionMode() { return ScenarioStages::regressionMode(); }
  static bool& tabletMode() { return ScenarioStages::tabletMode(); }
  static bool& sceneHasAwoken() { return ScenarioStages::sceneHasAwoken(); }
  static bool& sceneHasStarted() { return ScenarioStages::sceneHasStarted(); }

  static void AddLoadingObject(LoadingBucket::Bucket key, engine::Delegate<> action,
                               std::function<float()> validation = {}, float weight = 1.0f) {
    ScenarioStages::AddLoadingObject(key, std::move(action), std::move(validation), weight);
  }

  // --- Leaving and fatal errors.
  // Leaves the current scenario; nothing when there is no loader or an unload is under way.
  static void UnloadSim();
  // Logs the error and shows it with "Retry" (when given) and "Return Home"; a bot run
  // logs the scenario as bugged and quits with kFatalErrorExitCode.
  static void HandleFatalError(const std::string& error, engine::Delegate<> retryAction = {});
  // Fatal load errors raised in this world so far.
  static int fatalErrorCount() { return ScenarioStages::fatalErrors(); }
  static constexpr int kFatalErrorExitCode = ScenarioStages::kFatalErrorExitCode;
  static void PersistentRegisterSceneExitCallback(engine::Delegate<> callback) {
    ScenarioStages::PersistentRegisterSceneExitCallback(std::move(callback));
  }
  static void RegisterSceneExitCallback(engine::Delegate<> callback) {
    ScenarioStages::RegisterSceneExitCallback(std::move(callback));
  }
  static void Reset() { ScenarioStages::Reset(); }
  static bool unloading() { return ScenarioStages::unloading(); }

  static float LoadingPercent(float progress, float start, float end) {
    return start + (end - start) * progress;
  }
  // Every component T under the root objects of every loaded scene, active or not,
  // scene by scene in load order.
  template <class T>
  static std::vector<T*> GetAllIncludingInactive();

  // --- One load.
  void LoadScene(std::shared_ptr<WebPlatform::Scene> sceneToLoad,
                 engine::Delegate<float, bool> onProgressValue);
  std::shared_ptr<WebPlatform::Scene> getScene() const { return scene; }
  // Activates the first procedure-guide card (the PG bucket).
  void FirstPGCard();
  engine::Routine AudioFadeIn(float time);

  // --- The camera rig at load.
  void ManageInspector();
  void ManageVrRig();
  void DefaultVRPosition();

  engine::Scene engineScene;
  std::shared_ptr<WebPlatform::Scene> scene;
  engine::Delegate<float, bool> onProgress;
  LoadingText loadingText;
  engine::Vector3 inspectorPosition;
  engine::Quaternion inspectorRotation = engine::Quaternion::identity;
  std::shared_ptr<LightingSettings> lightSettings;

 protected:
  // Replace the singleton hooks: register for scene-loaded notifications only.
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine LoadRoutine();
  engine::Routine CaptionRoutine();
  engine::Routine ReportRoutine();
  engine::Routine ProgressRoutine();
  engine::Routine FudgeRoutine();
  engine::Routine RenderReflectionProbes();
  // Starts bucket `key`'s Load on this loader and returns the bucket.
  std::shared_ptr<LoadingBucket> StartBucket(LoadingBucket::Bucket key, bool invokeFuture);
  static engine::Routine RunBucket(std::shared_ptr<LoadingBucket> bucket, LoadingBucket::Bucket key,
                                   bool invokeFuture);
  void OnSceneLoaded(engine::Scene loaded, engine::LoadSceneMode mode);
  void FetchDocuments();
  void FetchScenarioParameters();
  void FetchSystemDefinition();
  void FetchUIData();
  void FetchSceneJson();
  void unloadScene();
  static engine::Routine UnloadSimRoutine();

  bool gotSPs_ = false;
  bool gotEMS_ = false;
  int32_t sceneUIDataLoading_ = 0;
  bool sceneJsonDone_ = false;
  bool sceneJsonFailed_ = false;
  std::string sceneJson_;
  bool bundleDone_ = false;
  std::vector<std::shared_ptr<std::function<void()>>> uiDataFetches_;
  engine::Connection sceneLoadedConnection_;
};

template <class T>
std::vector<T*> JsonLoaderObject::GetAllIncludingInactive() {
  std::vector<T*> found;
  for (int32_t i = 0; i < engine::SceneManager::sceneCount(); ++i) {
    for (engine::SceneObject* root : engine::SceneManager::GetSceneAt(i).GetRootObjects()) {
      for (T* component : root->GetComponentsInChildren<T>(true))
        found.push_back(component);
    }
  }
  return found;
}

}  // namespace Quorvanta::Json
