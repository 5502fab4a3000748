/*
 * Fetches gallery asset bundles by URL or gallery id and hands back each bundle's first scene
 * object. A URL request is answered from the stored roots, joined to a running download, or starts
 * a new one through AssetBridge. A delivered bundle passes through Arrived and then Stored;
 * failures end in Failed. The entry in onFinishDLBundle_ shows that a download still counts: those
 * steps check it with Current, so emptying the map is enough to abandon whatever is in flight.
 */
#include "platform/assets/AssetBundlerSingleton.h"

#include "core/RootSaver.h"
#include "core/ScenarioStages.h"
#include "engine/bundle/Bundle.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Instantiate.h"
#include "engine/serial/FieldJson.h"
#include "platform/PlatformSettings.h"
#include "platform/assets/AssetBridge.h"
#include "platform/assets/AssetBundleReference.h"

namespace Quorvanta::WebPlatform {

namespace {

// Skips entries that are not scene objects: from a material, object A and object B it returns A.
// An empty list gives null, which Stored turns into a failure.
engine::SceneObject* FirstSceneObject(const std::vector<engine::Object*>& assets) {
  for (engine::Object* asset : assets) {
    if (auto* object = dynamic_cast<engine::SceneObject*>(asset)) return object;
  }
  return nullptr;
}

}  // namespace

AssetBundlerSingleton* AssetBundlerSingleton::Instance() {
  AssetBundlerSingleton* instance = m_instance.load();
  if (instance == nullptr) {
    std::lock_guard<std::mutex> guard(m_lock);
    // Another thread may have created the object between the first load and taking the lock;
    // without this second look, both would create one.
    instance = m_instance.load();
    if (instance == nullptr) {
      instance = new AssetBundlerSingleton();
      m_instance.store(instance);
    }
  }
  return instance;
}

// The result ends in an underscore, not a slash, and a record's relative URL is appended directly:
// "chair" gives ".../assetbundles/Android/Android_chair".
std::string AssetBundlerSingleton::GetPlatformFolder() {
  return PlatformSettings::current().content_delivery_root + "/assetbundles/Android/Android_";
}

void AssetBundlerSingleton::GetAssetBundleByURL(const std::string& url, engine::Delegate<> onError,
                                                FinishedCallback onFinished,
                                                ProgressCallback onProgress) {
  if (auto stored = loadedAssetBundles.find(url); stored != loadedAssetBundles.end()) {
    if (engine::SceneObject* root = stored->second.get()) {
      onFinished(root);
      return;
    }
    // The root was destroyed (its bundle's objects were unloaded): fetch it again.
    loadedAssetBundles.erase(stored);
  }
  if (auto running = onFinishDLBundle_.find(url); running != onFinishDLBundle_.end()) {
    running->second->joined.push_back({std::move(onError), std::move(onFinished)});
    return;
  }
  auto pending = std::make_shared<Pending>();
  pending->first = {std::move(onError), std::move(onFinished)};
  // Entered before the bridge is called, so an answer delivered inside that call already passes
  // the Current check.
  onFinishDLBundle_[url] = pending;
  // Shared by the bundle and error callbacks: once an error has been reported, a bundle callback
  // that follows is ignored.
  auto failed = std::make_shared<bool>(false);
  AssetBridge::GetAssetBundle(
      url,
      [this, url, pending, failed](engine::Bundle* bundle) {
        if (*failed) return;
        Arrived(url, pending, bundle);
      },
      [onProgress](float p, bool done) {
        if (onProgress.valid()) onProgress(p, done);
      },
      [this, url, pending, failed](std::string error) {
        // The empty success text is not passed on; a delivery without a bundle is
        // handled where it arrives.
        if (error.empty()) return;
        *failed = true;
        engine::Log::WarningFormat("Asset bundle {0} did not download: {1}", url, error);
        Failed(url, pending);
      },
      true);
}

// Compares the Pending object as well as the URL. When an abandoned URL is requested again, the
// map holds a new Pending, so the old download's late answer does not match and cannot complete
// the new request.
bool AssetBundlerSingleton::Current(const std::string& url,
                                    const std::shared_ptr<Pending>& pending) const {
  auto running = onFinishDLBundle_.find(url);
  return running != onFinishDLBundle_.end() && running->second == pending;
}

void AssetBundlerSingleton::Arrived(const std::string& url, const std::shared_ptr<Pending>& pending,
                                    engine::Bundle* bundle) {
  if (!Current(url, pending)) {
    // Abandoned by UnloadBundles or UnloadSim: the bundle belongs to no scenario.
    if (bundle != nullptr) bundle->Unload(false);
    return;
  }
  if (bundle == nullptr) {
    engine::Log::WarningFormat("Asset bundle {0}: the download held no bundle", url);
    Failed(url, pending);
    return;
  }
  // Recorded before its assets are loaded, so UnloadBundles can reach the bundle even while the
  // routine below is waiting.
  loadedBundles.emplace_back(bundle);
  if (engine::Application::isPlaying()) {
    if (engine::Behaviour* loader = ScenarioStages::loader()) {
      loader->StartRoutine(LoadAssetAsync(
          engine::Ref<engine::Bundle>(bundle),
          [this, url, pending](engine::SceneObject* root) { Stored(url, pending, root); }));
      return;
    }
  }
  Stored(url, pending, FirstSceneObject(bundle->LoadAllAssets()));
}

engine::Routine AssetBundlerSingleton::LoadAssetAsync(
    engine::Ref<engine::Bundle> bundle, engine::Delegate<engine::SceneObject*> onFinished) {
  if (bundle.get() == nullptr) {
    onFinished(nullptr);
    co_return;
  }
  std::shared_ptr<engine::BundleRequest> request = bundle->LoadAllAssetsAsync();
  auto loaded = engine::Wait::Until([request] { return request->isDone(); });
  co_await loaded;
  onFinished(FirstSceneObject(request->allAssets()));
}

void AssetBundlerSingleton::Stored(const std::string& url, const std::shared_ptr<Pending>& pending,
                                   engine::SceneObject* root) {
  // Loading may have taken several frames, and the download can have been abandoned since Arrived
  // checked it; going on would store a root after UnloadSim had cleared them.
  if (!Current(url, pending)) return;
  if (root == nullptr) {
    engine::Log::WarningFormat("Asset bundle {0} holds no scene object", url);
    Failed(url, pending);
    return;
  }
  // The root is stored and the entry removed before anyone is answered. A callback that requests
  // the same URL again is then served from the store, and cannot grow the joined list while it is
  // being walked.
  loadedAssetBundles[url] = root;
  onFinishDLBundle_.erase(url);
  for (const Waiter& waiter : pending->joined)
    waiter.onFinished(root);
  pending->first.onFinished(root);
}

void AssetBundlerSingleton::Failed(const std::string& url,
                                   const std::shared_ptr<Pending>& pending) {
  if (!Current(url, pending)) return;
  // Removed before the answers go out, so an onError that retries starts a new download instead of
  // joining this ended one.
  onFinishDLBundle_.erase(url);
  for (const Waiter& waiter : pending->joined)
    waiter.onError();
  pending->first.onError();
}

void AssetBundlerSingleton::GetAssetByID(
    const std::string& assetID, engine::Delegate<> onError,
    engine::Delegate<std::shared_ptr<AssetGallery::Asset>> callback) {
  for (const auto& asset : assets) {
    if (asset->id == assetID) {
      callback(asset);
      return;
    }
  }
  AssetGallery::Asset lookup;
  lookup.id = assetID;
  try {
    AssetBridge::GetAsset(
        lookup,
        [this, callback](std::shared_ptr<AssetGallery::Asset> record) {
          if (!record) return;
          // Overlapping lookups of one id each append a record; the search above then returns the
          // earlier one.
          assets.push_back(record);
          callback(record);
        },
        {},
        [onError](std::string error) {
          if (!error.empty()) onError();
        });
  } catch (const std::exception& e) {
    engine::Log::ErrorFormat("Gallery lookup of {0} failed: {1}", assetID, e.what());
    onError();
  }
}

void AssetBundlerSingleton::GetAssetBundleByID(const std::string& assetID,
                                               engine::Delegate<> onError,
                                               FinishedCallback onFinished,
                                               ProgressCallback onProgress) {
  GetAssetByID(assetID, onError,
               [this, onError, onFinished, onProgress](std::shared_ptr<AssetGallery::Asset> asset) {
                 GetAssetBundleByURL(GetPlatformFolder() + asset->assetbundle_url, onError,
                                     onFinished, onProgress);
               });
}

void AssetBundlerSingleton::GetAssetBundleURL(const std::string& assetID,
                                              engine::Delegate<std::string> onFinish) {
  GetAssetByID(assetID, {}, [onFinish](std::shared_ptr<AssetGallery::Asset> asset) {
    onFinish(asset->assetbundle_url);
  });
}

void AssetBundlerSingleton::PlaceAsset(const AssetGallery::Asset& toPlace) {
  // Copied for the callback, which may run after this function has returned and `toPlace` is gone.
  AssetGallery::Asset asset = toPlace;
  Instance()->GetAssetBundleByURL(
      GetPlatformFolder() + toPlace.assetbundle_url, [] {},
      [asset](engine::SceneObject* root) {
        engine::SceneObject* placed =
            engine::Instantiate(root, engine::Vector3(), engine::Quaternion::identity);
        if (placed == nullptr) return;
        auto* saver = placed->GetComponent<RootSaver>();
        if (saver == nullptr) saver = placed->GetComponentInChildren<RootSaver>(true);
        if (saver != nullptr) saver->myAssetBundleName = asset.assetbundle_url;
        placed->name(asset.name);
        auto* reference = placed->AddComponent<AssetBundleReference>();
        reference->asset_id = asset.id;
        reference->AssetGalleryInitDL = true;
        reference->buildChildList(placed->transform());
        std::string error;
        // Text that does not parse leaves jsonSceneHierarchy unset; the asset stays placed.
        auto hierarchy = engine::FieldJson::FromJson<AssetPublish::JsonSceneHierarchy>(
            asset.scene_hierarchy, {}, &error);
        if (hierarchy) reference->jsonSceneHierarchy = std::move(*hierarchy);
      });
}

void AssetBundlerSingleton::UnloadBundles() {
  for (const auto& bundle : loadedBundles) {
    if (engine::Bundle* b = bundle.get()) b->Unload(false);
  }
  loadedBundles.clear();
  // The swap empties the live map first, so a request made from one of the onError calls below
  // starts a new download there, untouched by this loop. Late arrivals of the old downloads fail
  // the Current check.
  std::map<std::string, std::shared_ptr<Pending>> abandoned;
  abandoned.swap(onFinishDLBundle_);
  for (const auto& [url, pending] : abandoned) {
    for (const Waiter& waiter : pending->joined)
      waiter.onError();
    pending->first.onError();
  }
}

// loadedBundles is left for the next UnloadBundles. A bundle that arrives after this finds no
// entry, and Arrived unloads it.
void AssetBundlerSingleton::UnloadSim() {
  loadedAssetBundles.clear();
  onFinishDLBundle_.clear();
}

}  // namespace Quorvanta::WebPlatform
