/*
 * Loads a scene bundle in two chained routines. GetSizeThenBundle asks for the size, sets the
 * loading bar's share and downloads; when the bundle arrives, LoadSceneFromBundle loads its first
 * scene additively and makes it active. Failures in either routine meet in Fail, which offers a
 * retry that starts again from the size request. The scene and onFinished travel through every
 * step, so a retry can still complete the original call.
 */
#include "platform/SceneBundleLoader.h"

#include <algorithm>
#include <cmath>

#include "core/LoadingBucket.h"
#include "core/ScenarioStages.h"
#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/math/NumberFormat.h"
#include "engine/net/HttpClient.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneManager.h"
#include "platform/PlatformSettings.h"
#include "platform/Scene.h"
#include "platform/assets/AssetBridge.h"

namespace Quorvanta::WebPlatform {

QV_REGISTER_TYPES(SceneBundleLoader) {
  engine::RegisterClass<SceneBundleLoader>("Quorvanta.WebPlatform.SceneBundleLoader", kSystemModule,
                                           registry)
      .SceneSaverObjectIgnore();
}

namespace {
// The outcome of one download attempt, shared by its callbacks so that it ends once.
struct Attempt {
  // Set by whichever callback settles the download first; the bundle and error callbacks both
  // check it, so one attempt cannot both load a scene and report a failure, or fail twice.
  bool ended = false;
};

// Reduces a path to the name the scene manager is asked for: "Scenes/Lab.v2.unity" becomes
// "Lab.v2". Only the last extension goes, and a name whose only dot comes first is kept whole.
std::string SceneName(const std::string& scenePath) {
  std::string name = scenePath;
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
  return name;
}
}  // namespace

std::string SceneBundleLoader::s3Url() {
  return PlatformSettings::current().storage_bucket_root + "/";
}

std::string SceneBundleLoader::fullS3Url() {
  return s3Url() + folderDest;
}

std::string SceneBundleLoader::BundleUrl(const Scene& scene) {
  return AssetBridge::RewriteUrl(fullS3Url() + "/" + GetBundlePlatform() + "/" +
                                 scene.assetbundle_url);
}

float SceneBundleLoader::ShareOfBar(const std::optional<std::string>& contentLength) {
  constexpr float kEmpty = 0.05f;
  constexpr float kFull = 0.4f;
  if (!contentLength) return kFull;
  const std::optional<double> bytes = engine::NumberFormat::ParseDouble(*contentLength);
  if (!bytes || !std::isfinite(*bytes)) return kFull;
  // The byte count becomes a fraction of 60 MiB. For example, 31457280 bytes are 30 MiB, so t is
  // 0.5 and the share is 0.05 + 0.35 * 0.5 = 0.225. Clamping keeps negative or larger sizes within
  // 0.05 to 0.4.
  const double t = std::clamp(*bytes / 1024.0 / 1024.0 / 60.0, 0.0, 1.0);
  return kEmpty + (kFull - kEmpty) * static_cast<float>(t);
}

void SceneBundleLoader::LoadScene(std::shared_ptr<Scene> scene, engine::Delegate<float> onProgress,
                                  engine::Delegate<> onFinished) {
  // A null scene ends here without calling either callback. The check is required because
  // GetSizeThenBundle dereferences the scene at once.
  if (!scene) return;
  StartRoutine(GetSizeThenBundle(std::move(scene), std::move(onFinished), std::move(onProgress)),
               "GetSizeThenBundle");
}

void SceneBundleLoader::Retry(std::shared_ptr<Scene> scene, engine::Delegate<> onFinished) {
  if (!scene) return;
  StartRoutine(GetSizeThenBundle(std::move(scene), std::move(onFinished), {}), "GetSizeThenBundle");
}

void SceneBundleLoader::UnloadScene() {
  // The reference is empty before the first download completes, and then there is nothing to
  // unload.
  if (engine::Bundle* loaded = bundle.get()) loaded->Unload(true);
}

// Logs the reason and raises the fatal error with a retry action. The action captures the scene
// and onFinished, so it can run long after the failed routine has ended, and a retry that fails
// comes back here with the same pair.
void SceneBundleLoader::Fail(const std::string& why, std::shared_ptr<Scene> scene,
                             engine::Delegate<> onFinished) {
  engine::Log::ErrorFormat("Scene bundle of scene {0}: {1}", scene ? scene->id : std::string(),
                           why);
  // The reason (a bad CRC, a missing entry, a size past the cap, a scene that does not
  // read) goes with the message, so that an author can mend the bundle.
  ScenarioStages::HandleFatalError(
      std::string(kDownloadError) + " (" + why + ")",
      engine::Delegate<>(this, [this, scene, onFinished] { Retry(scene, onFinished); }));
}

engine::Routine SceneBundleLoader::GetSizeThenBundle(std::shared_ptr<Scene> scene,
                                                     engine::Delegate<> onFinished,
                                                     engine::Delegate<float> onProgress) {
  const std::string url = BundleUrl(*scene);

  // The size, straight through the engine's client: no headers, no retry.
  engine::HttpTransferPtr head = engine::HttpClient::Main().Send(engine::HttpRequest::Head(url));
  auto sized = engine::Wait::Until([head] { return head->isDone(); });
  co_await sized;
  // Set before the download starts, so the share is in place when the first progress arrives. A
  // size request that brings no length header does not stop the load; the share is then 0.4.
  Json::LoadingBucket::sceneBundleAmt() = ShareOfBar(head->responseHeader("Content-Length"));

  auto attempt = std::make_shared<Attempt>();
  ProgressCallback progress;
  // The caller takes only the fraction, so the done flag is dropped. Without a caller callback, as
  // on a retry, the progress callback stays empty.
  if (onProgress) progress = [onProgress](float p, bool /*done*/) { onProgress(p); };
  AssetBridge::GetAssetBundle(
      url,
      engine::Delegate<engine::Bundle*>(
          this,
          [this, attempt, scene, onFinished](engine::Bundle* loaded) {
            if (attempt->ended) return;
            attempt->ended = true;
            if (loaded == nullptr) {
              Fail("the download ended without a bundle", scene, onFinished);
              return;
            }
            // Kept before its scene is loaded, so UnloadScene can already reach the bundle while
            // that load runs.
            bundle = loaded;
            StartRoutine(LoadSceneFromBundle(loaded, scene, onFinished), "LoadSceneFromBundle");
          }),
      std::move(progress),
      engine::Delegate<std::string>(this,
                                    [this, attempt, scene, onFinished](std::string error) {
                                      // Empty error text is the request layer's success signal,
                                      // not a failure; ending the attempt on it could shut out the
                                      // bundle callback.
                                      if (error.empty() || attempt->ended) return;
                                      attempt->ended = true;
                                      Fail(error, scene, onFinished);
                                    }),
      false);
}

engine::Routine SceneBundleLoader::LoadSceneFromBundle(engine::Ref<engine::Bundle> loaded,
                                                       std::shared_ptr<Scene> scene,
                                                       engine::Delegate<> onFinished) {
  engine::Bundle* opened = loaded.get();
  const std::vector<std::string> paths =
      opened != nullptr ? opened->GetAllScenePaths() : std::vector<std::string>{};
  if (paths.empty()) {
    // Nothing of it can be used; unloading it lets a retried download register its
    // scenes afresh.
    if (opened != nullptr) opened->Unload(true);
    Fail("the bundle holds no scene", scene, onFinished);
    co_return;
  }
  // Only the first scene path is used; further scenes in the bundle are ignored.
  const std::string name = SceneName(paths.front());
  std::shared_ptr<engine::AsyncOperation> load =
      engine::SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Additive);
  auto loadedScene = engine::Wait::Until([load] { return load->isDone(); });
  co_await loadedScene;
  // A scene that does not read is a failed load, as it is for a scene description.
  std::string failure = load->failed() ? load->error() : std::string();
  if (failure.empty()) {
    // The bundle may have been unloaded during the wait, so the reference is read again rather
    // than reusing the pointer taken at the start. The bundle can report a scene error even when
    // the load operation itself did not fail.
    if (engine::Bundle* stillOpen = loaded.get()) failure = stillOpen->SceneError(paths.front());
  }
  if (!failure.empty()) {
    // Takes the partly loaded scene away and then unloads its bundle, so a retry does not start
    // beside their remains.
    engine::SceneManager::UnloadSceneAsync(name);
    if (engine::Bundle* stillOpen = loaded.get()) stillOpen->Unload(true);
    Fail("its scene " + name + " does not load: " + failure, scene, onFinished);
    co_return;
  }
  // Reached only after both failure checks, so a broken scene never becomes active, and onFinished
  // runs with the new scene already active.
  engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName(name));
  onFinished.InvokeIfNotNull();
}

}  // namespace Quorvanta::WebPlatform
