#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Routine.h"
#include "platform/Bridge.h"
#include "platform/assets/AssetGalleryRecords.h"

namespace engine {
class Bundle;
class SceneObject;
}  // namespace engine

namespace Quorvanta::WebPlatform {

// The process-wide store of gallery asset bundles: one download per bundle URL per
// scenario, the bundles' root objects (the first scene-object asset of each), and the
// gallery records fetched in this process. A plain object, created on first use of
// Instance(); main thread only.
//
// Requests for a URL whose download runs join it; when it ends the joined requests are
// answered first, in the order they joined, then the request that started it. A failed
// download (or one that delivers no bundle) is reported to every one of them and
// forgotten, so that a later request tries again.
class AssetBundlerSingleton {
 public:
  using FinishedCallback = engine::Delegate<engine::SceneObject*>;

  static AssetBundlerSingleton* Instance();

  // The content delivery root + "/assetbundles/Android/Android_".
  static std::string GetPlatformFolder();

  // Every bundle downloaded since the last UnloadBundles, in order of arrival.
  std::vector<engine::Ref<engine::Bundle>> loadedBundles;
  // Full bundle URL to the bundle's root object.
  std::map<std::string, engine::Ref<engine::SceneObject>> loadedAssetBundles;
  // Gallery records fetched in this process; never cleared.
  std::vector<std::shared_ptr<AssetGallery::Asset>> assets;

  // `onFinished` is required; `onError` and `onProgress` may be empty. A stored root is
  // answered inside the call. Joined requests get no progress.
  void GetAssetBundleByURL(const std::string& url, engine::Delegate<> onError,
                           FinishedCallback onFinished, ProgressCallback onProgress = {});
  // The bundle of the gallery asset `assetID` (looked up first); a lookup or a download
  // failure both end in `onError`.
  void GetAssetBundleByID(const std::string& assetID, engine::Delegate<> onError,
                          FinishedCallback onFinished, ProgressCallback onProgress = {});
  // The record's relative `assetbundle_url`.
  void GetAssetBundleURL(const std::string& assetID, engine::Delegate<std::string> onFinish);
  // The gallery record; the first one fetched for the id answers inside the call.
  void GetAssetByID(const std::string& assetID, engine::Delegate<> onError,
                    engine::Delegate<std::shared_ptr<AssetGallery::Asset>> callback);
  // Loads every asset of the bundle over frames, then hands over the first scene object.
  static engine::Routine LoadAssetAsync(engine::Ref<engine::Bundle> bundle,
                                        engine::Delegate<engine::SceneObject*> onFinished);
  // Authoring: puts a gallery asset into the open scene with a reference to its bundle.
  static void PlaceAsset(const AssetGallery::Asset& toPlace);

  // At the start of a load: unloads the downloaded bundles that still exist (keeping the
  // objects loaded from them) and empties the list; running downloads are abandoned and
  // their requests answered with a failure. The root objects stay.
  void UnloadBundles();
  // At the unload: forgets the root objects and abandons running downloads (their
  // requests are not answered: the scenario is gone).
  void UnloadSim();

  // Whether a download of the URL is running.
  bool IsDownloading(const std::string& url) const { return onFinishDLBundle_.count(url) > 0; }

 private:
  struct Waiter {
    engine::Delegate<> onError;
    FinishedCallback onFinished;
  };
  // One running download: the joined requests, then the one that started it.
  struct Pending {
    std::vector<Waiter> joined;
    Waiter first;
  };

  AssetBundlerSingleton() = default;
  void Arrived(const std::string& url, const std::shared_ptr<Pending>& pending,
               engine::Bundle* bundle);
  void Stored(const std::string& url, const std::shared_ptr<Pending>& pending,
              engine::SceneObject* root);
  void Failed(const std::string& url, const std::shared_ptr<Pending>& pending);
  bool Current(const std::string& url, const std::shared_ptr<Pending>& pending) const;

  std::map<std::string, std::shared_ptr<Pending>> onFinishDLBundle_;

  static inline std::atomic<AssetBundlerSingleton*> m_instance = nullptr;
  static inline std::mutex m_lock;
};

}  // namespace Quorvanta::WebPlatform
