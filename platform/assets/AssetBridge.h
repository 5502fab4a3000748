#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioType.h"
#include "engine/core/Delegate.h"
#include "engine/net/HttpHeaders.h"
#include "platform/Bridge.h"
#include "platform/assets/AssetGalleryRecords.h"
#include "platform/assets/CacheObjects.h"

namespace engine {
class AudioClip;
class Bundle;
class Sprite;
class Texture2D;
}  // namespace engine

namespace Quorvanta::WebPlatform {

// The client of the asset gallery service and the content delivery network: the one door
// for downloading textures, sprites, audio clips and asset bundles (textures and clips
// cached per URL), and for the gallery's records. Every operation answers through the web
// callback convention of Bridge; main thread only.
//
// Before a download, URLs on the storage roots are rewritten to the content delivery root;
// the rewritten URL is the cache key.
class AssetBridge {
 public:
  AssetBridge() = delete;

  // The prefix of every gallery request (the asset gallery root setting).
  static std::string& assetGalleryURL();
  static std::vector<std::shared_ptr<Texture2DCacheObject>>& texture2DCacheObjects();
  static std::vector<std::shared_ptr<AudioClipCacheObject>>& audioClipCacheObjects();

  // Textures: the storage bucket root, then the storage bucket host root, become the
  // content delivery root. Audio and bundles: the storage bucket root only.
  static std::string RewriteTextureUrl(std::string url);
  static std::string RewriteUrl(std::string url);

  // --- Run time.
  static void GetTexture2D(const std::string& url, engine::Delegate<engine::Texture2D*> onFinished,
                           ProgressCallback onProgress, ErrorCallback onError, bool mipmap = true);
  // A new sprite over the whole cached texture, pivot (0, 0), on every call.
  static void GetSprite(const std::string& url, engine::Delegate<engine::Sprite*> onFinished,
                        ProgressCallback onProgress, ErrorCallback onError);
  static void GetAudioClip(const std::string& url, engine::AudioType type,
                           engine::Delegate<engine::AudioClip*> onFinished,
                           ProgressCallback onProgress, ErrorCallback onError);
  // The gallery record whose id is `data.id`; a reply that does not parse goes to onError.
  static void GetAsset(const AssetGallery::Asset& data,
                       engine::Delegate<std::shared_ptr<AssetGallery::Asset>> onFinished,
                       ProgressCallback onProgress, ErrorCallback onError);
  // Downloaded afresh whatever `useCache` says: the HTTP layer has no bundle cache.
  static void GetAssetBundle(const std::string& url, engine::Delegate<engine::Bundle*> onFinished,
                             ProgressCallback onProgress, ErrorCallback onError,
                             bool useCache = true);
  // Destroys every cached texture and clip (in list order) and empties both lists.
  static void Reset();

  // --- Authoring (no caller in the running system). Search and list values are
  // percent-encoded into the query; list replies are bare arrays, wrapped before parsing.
  using AssetArrayCallback = engine::Delegate<std::shared_ptr<AssetGallery::AssetArray>>;
  static void GetAssetList(const std::string& appName, const std::string& assetType,
                           AssetArrayCallback onFinished, ProgressCallback onProgress,
                           ErrorCallback onError);
  // `appName` is not sent.
  static void GetPrefabList(const std::string& appName, const std::string& assetType,
                            AssetArrayCallback onFinished, ProgressCallback onProgress,
                            ErrorCallback onError);
  static void GetAppList(engine::Delegate<std::shared_ptr<AssetGallery::AppList>> onFinished,
                         ProgressCallback onProgress, ErrorCallback onError);
  static void GetCategories(
      const std::string& url,
      engine::Delegate<std::shared_ptr<AssetGallery::CategoryList>> onFinished);
  static void CategorySearch(const std::string& categoryId, AssetArrayCallback onFinished,
                             const std::string& assetType);
  static void PrefabSearch(const std::string& searchString, bool exact,
                           AssetArrayCallback onFinished, ProgressCallback onProgress,
                           ErrorCallback onError);
  static void AssetSearch(const std::string& searchString, bool exact,
                          AssetArrayCallback onFinished, ProgressCallback onProgress,
                          ErrorCallback onError);
  static void CreateNewAsset(const std::string& url, const AssetGallery::Asset& asset,
                             engine::Delegate<std::string> onFinished, ProgressCallback onProgress,
                             ErrorCallback onError);
  static void UpdateAsset(const std::string& url, const AssetGallery::Asset& asset,
                          engine::Delegate<std::string> onFinished, ProgressCallback onProgress,
                          ErrorCallback onError);
  static void DeleteAsset(const std::string& url, const engine::HttpHeaders& extraHeaders,
                          ProgressCallback onProgress, ErrorCallback onError);
  static void UpdateSceneAssets(const std::string& json, engine::Delegate<std::string> onFinished,
                                ProgressCallback onProgress, ErrorCallback onError);
  // Uploads the package file at `path` to the asset bucket, then updates the record. The
  // upload runs like every other request (the frame loop goes on meanwhile).
  static void PostAsset(const std::string& path, AssetGallery::Asset asset,
                        engine::Delegate<std::string> onFinished, std::string id,
                        ProgressCallback onProgress, ErrorCallback onError);
  // The style sheet text of `url`, when non-empty, to the neighbour's style converter.
  static void GetColorSchemeCSS(const std::string& url,
                                engine::Delegate<std::string> onStyleSheet = {});
  // "X-Session-Token" with the user's token when there is one.
  static engine::HttpHeaders ExtraHeaders();

  // The extension of the engine's package files.
  static constexpr const char* kPackageExtension = ".qvpackage";
};

}  // namespace Quorvanta::WebPlatform
