#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/SingletonComponent.h"
#include "engine/bundle/Bundle.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Routine.h"

namespace Quorvanta::WebPlatform {

class Scene;

// Brings in a platform scene that comes as a scene bundle: asks the network for the
// bundle's size to decide how much of the loading bar the download stands for, downloads
// the bundle, loads its first scene next to the loaded ones and makes it the active
// scene. The bundle is kept so that leaving the learning resource can unload it. Every
// way a download can fail (an error, no bundle, a bundle without a scene, a scene that
// does not load) is a fatal load error with a retry.
class SceneBundleLoader : public AutoGenerateSingleton<SceneBundleLoader> {
 public:
  static constexpr const char* folderDest = "scene_bundles";
  static constexpr const char* kDownloadError =
      "There was a problem downloading this scenario, would you like to retry?";

  // The storage bucket root followed by "/".
  static std::string s3Url();
  // s3Url() followed by folderDest.
  static std::string fullS3Url();
  static std::string GetBundlePlatform() { return "Android"; }
  // Where the scene's bundle is fetched: fullS3Url(), the bundle platform and the scene's
  // assetbundle_url, with the storage root turned into the content delivery root.
  static std::string BundleUrl(const Scene& scene);
  // The share of the loading bar the bundle download holds: 0.05 for an empty bundle
  // rising linearly to 0.4 at 60 MiB and above; 0.4 when the length is unknown.
  static float ShareOfBar(const std::optional<std::string>& contentLength);

  // The bundle downloaded last; none until a download completes.
  engine::Ref<engine::Bundle> bundle;

  // Starts the size request and the download on this loader and returns at once.
  // onProgress gets the download progress; onFinished runs once the bundle's scene is
  // loaded and active.
  void LoadScene(std::shared_ptr<Scene> scene, engine::Delegate<float> onProgress,
                 engine::Delegate<> onFinished);
  // The size request and download again, without progress reports.
  void Retry(std::shared_ptr<Scene> scene, engine::Delegate<> onFinished);
  // Unloads the bundle and every object loaded from it.
  void UnloadScene();

  engine::Routine GetSizeThenBundle(std::shared_ptr<Scene> scene, engine::Delegate<> onFinished,
                                    engine::Delegate<float> onProgress);
  engine::Routine LoadSceneFromBundle(engine::Ref<engine::Bundle> loaded,
                                      std::shared_ptr<Scene> scene, engine::Delegate<> onFinished);

 private:
  void Fail(const std::string& why, std::shared_ptr<Scene> scene, engine::Delegate<> onFinished);
};

}  // namespace Quorvanta::WebPlatform
