#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ActivityContext.h"
#include "core/LoadingBucket.h"
#include "engine/core/Delegate.h"

namespace Quorvanta::WebPlatform {
class Scene;
}
namespace engine {
class Behaviour;
}

namespace Quorvanta {

// The stages of the running scenario as the subsystems below it see them: the loading
// buckets they join, the moment loading has finished, the callbacks that run when the
// scenario is left, fatal load errors and the request to leave. The scenario loader fills
// in the hooks; without a loader (a test, the menu) each call does its plain least.
class ScenarioStages {
 public:
  enum class RegressionMode : int32_t { None = 0, Record = 1, Playback = 2 };
  using Buckets = std::map<Json::LoadingBucket::Bucket, std::shared_ptr<Json::LoadingBucket>>;

  // Engine scenes the loader expects by name.
  static constexpr const char* kJsonLoaderScene = "JsonLoaderScene";
  static constexpr const char* kMainUIScene = "MainUI";
  static constexpr const char* kTabletMenuScene = "TabletMenu";
  static constexpr const char* kQuestMenuScene = "QuestMenu";
  // The exit code of a run that a fatal load error ended.
  static constexpr int kFatalErrorExitCode = 50;

  // What the scenario loader provides.
  struct Hooks {
    // The loader's component while one exists (routines run on it), and its scene record.
    engine::Behaviour* (*loader)() = nullptr;
    std::shared_ptr<WebPlatform::Scene> (*scene)() = nullptr;
    // Starts the load of a scene record on a new loader object.
    void (*load)(std::shared_ptr<WebPlatform::Scene> scene,
                 engine::Delegate<float, bool> onProgress) = nullptr;
    void (*leave)() = nullptr;
    void (*fatalError)(const std::string& error, engine::Delegate<> retryAction) = nullptr;
    // Activates the first procedure-guide card once the loading dialog is gone.
    void (*firstCard)() = nullptr;
  };
  static Hooks& hooks();

  // --- Shared state of the current load (each engine world starts afresh).
  static Buckets& loadingBuckets();
  // True from the end of a load until the next load starts.
  static bool& finishedLoading();
  static ActivityContext::BothandsMode& botHandsMode();
  static RegressionMode& regressionMode();
  static bool& tabletMode();
  static bool& sceneHasAwoken();
  static bool& sceneHasStarted();
  // True from the request to leave until the menu scene is in.
  static bool& unloading();
  static int& fatalErrors();
  static std::vector<engine::Delegate<>>& persistentExitCallbacks();
  static std::vector<engine::Delegate<>>& exitCallbacks();

  // Queues `action` (with `validation`, its progress 0..1; none: done once invoked) in
  // bucket `key`. Nothing while the application is not playing.
  static void AddLoadingObject(Json::LoadingBucket::Bucket key, engine::Delegate<> action,
                               std::function<float()> validation = {}, float weight = 1.0f);
  static void PersistentRegisterSceneExitCallback(engine::Delegate<> callback);
  static void RegisterSceneExitCallback(engine::Delegate<> callback);
  // Empties the buckets' action lists and both callback lists.
  static void Reset();

  // The loader's component and scene record, or null without a loader.
  static engine::Behaviour* loader();
  static std::shared_ptr<WebPlatform::Scene> scene();
  static void Load(std::shared_ptr<WebPlatform::Scene> scene,
                   engine::Delegate<float, bool> onProgress);
  // Leaves the current scenario; nothing when there is no loader or an unload is under way.
  static void RequestLeave();
  // Logs the error and lets the loader show it (or end a bot run).
  static void HandleFatalError(const std::string& error, engine::Delegate<> retryAction = {});
  static void ActivateFirstCard();
};

}  // namespace Quorvanta
