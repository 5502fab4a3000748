/*
 * Turns asset gallery and content delivery operations into Bridge requests and hands the answers
 * to the caller's callbacks. Texture and clip requests rewrite the URL, then search a process-wide
 * list for an entry with that key; a hit passes the callbacks to the entry, a miss appends a new
 * entry and starts its load. Reset empties both lists. Gallery list requests share WrappedList,
 * which makes a bare array parseable, while uploads chain two requests: the package first, its
 * record second.
 */
#include "platform/assets/AssetBridge.h"

#include <fstream>
#include <iterator>

#include "engine/audio/AudioClip.h"
#include "engine/bundle/Bundle.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/net/HttpForm.h"
#include "engine/net/HttpRequest.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/FieldJson.h"
#include "platform/AWSWebFormBuilder.h"
#include "platform/PlatformBridge.h"
#include "platform/PlatformSettings.h"
#include "platform/User.h"
#include "platform/UserBridge.h"

namespace Quorvanta::WebPlatform {

namespace {

using engine::Strings::ReplaceAll;

// Copies the bytes as they stand without converting, so the result is UTF-8 only when the text
// already is.
std::vector<std::uint8_t> Utf8(const std::string& text) {
  return {text.begin(), text.end()};
}

// A bare JSON array reply wrapped under `key`, parsed as T; a reply that does not parse
// goes to onError (or the log when there is none).
template <class T>
engine::Delegate<std::string> WrappedList(const char* key,
                                          engine::Delegate<std::shared_ptr<T>> onFinished,
                                          ErrorCallback onError) {
  // The callbacks are captured by value because the reply arrives after the caller has returned.
  // `key` is captured as a bare pointer, so it must outlive the request; the callers here pass
  // string literals.
  return [key, onFinished, onError](std::string reply) {
    auto record = std::make_shared<T>();
    std::string error;
    // With the key "apps" a reply of [] becomes {"apps":[]}. The key has to match the field of T
    // that is to receive the array.
    if (!engine::FieldJson::FromJsonOverwrite("{\"" + std::string(key) + "\":" + reply + "}",
                                              *record, {}, &error)) {
      if (onError.valid()) {
        onError(error);
      } else {
        engine::Log::ErrorFormat("Asset gallery: the reply does not read: {0}", error);
      }
      return;
    }
    onFinished(record);
  };
}

std::string Escape(const std::string& value) {
  return PlatformBridge::EscapeDataString(value);
}

}  // namespace

// The setting is read once, on the first call, and copied; a later change of the setting does not
// show here. The returned reference lets a caller replace the prefix for the requests that follow.
std::string& AssetBridge::assetGalleryURL() {
  static std::string url = PlatformSettings::current().asset_gallery_root;
  return url;
}

// The list itself is returned, not a copy, so changes made through the reference are what the next
// lookup and Reset see.
std::vector<std::shared_ptr<Texture2DCacheObject>>& AssetBridge::texture2DCacheObjects() {
  static std::vector<std::shared_ptr<Texture2DCacheObject>> entries;
  return entries;
}

std::vector<std::shared_ptr<AudioClipCacheObject>>& AssetBridge::audioClipCacheObjects() {
  static std::vector<std::shared_ptr<AudioClipCacheObject>> entries;
  return entries;
}

// The second replacement works on the result of the first, so the order counts if one root's text
// contains the other's. A URL that holds neither root comes back unchanged and is its own cache
// key.
std::string AssetBridge::RewriteTextureUrl(std::string url) {
  const PlatformSettings& s = PlatformSettings::current();
  url = ReplaceAll(std::move(url), s.storage_bucket_root, s.content_delivery_root);
  return ReplaceAll(std::move(url), s.storage_bucket_host_root, s.content_delivery_root);
}

std::string AssetBridge::RewriteUrl(std::string url) {
  const PlatformSettings& s = PlatformSettings::current();
  return ReplaceAll(std::move(url), s.storage_bucket_root, s.content_delivery_root);
}

// The key is the rewritten URL alone; `mipmap` is not part of it. A second request with another
// `mipmap` value therefore reaches the same entry, which is told the new value through
// LoadTextureFromCache.
void AssetBridge::GetTexture2D(const std::string& url,
                               engine::Delegate<engine::Texture2D*> onFinished,
                               ProgressCallback onProgress, ErrorCallback onError, bool mipmap) {
  const std::string key = RewriteTextureUrl(url);
  for (const auto& entry : texture2DCacheObjects()) {
    if (entry->url == key) {
      // Keep the entry alive through the call even if a callback resets the cache.
      std::shared_ptr<Texture2DCacheObject> held = entry;
      held->LoadTextureFromCache(mipmap, std::move(onFinished), std::move(onProgress),
                                 std::move(onError));
      return;
    }
  }
  auto entry = std::make_shared<Texture2DCacheObject>();
  entry->url = key;
  // Listed before the load starts, so that a request for the same key made in the meantime finds
  // this entry instead of appending a second one. The local shared_ptr keeps the entry alive
  // through LoadTexture even if a callback empties the list.
  texture2DCacheObjects().push_back(entry);
  entry->LoadTexture(key, mipmap, std::move(onFinished), std::move(onProgress), std::move(onError));
}

void AssetBridge::GetSprite(const std::string& url, engine::Delegate<engine::Sprite*> onFinished,
                            ProgressCallback onProgress, ErrorCallback onError) {
  // Goes through the texture cache with mipmap off, so a sprite and a plain texture request for
  // one URL share an entry and whichever comes first starts the load.
  GetTexture2D(
      url,
      [onFinished](engine::Texture2D* texture) {
        // Without a texture there is no size to build a sprite from, and onFinished is not called.
        if (texture == nullptr) return;
        // The rectangle covers the full size: a 256 by 128 texture gives (0, 0, 256, 128).
        onFinished(
            engine::Sprite::Create(texture,
                                   engine::Rect(0.0f, 0.0f, static_cast<float>(texture->width()),
                                                static_cast<float>(texture->height())),
                                   engine::Vector2(0.0f, 0.0f)));
      },
      std::move(onProgress), std::move(onError), false);
}

// Same lookup as GetTexture2D, with the narrower rewrite. `type` matters only for the first load
// of a URL; on a hit it is not passed on.
void AssetBridge::GetAudioClip(const std::string& url, engine::AudioType type,
                               engine::Delegate<engine::AudioClip*> onFinished,
                               ProgressCallback onProgress, ErrorCallback onError) {
  const std::string key = RewriteUrl(url);
  for (const auto& entry : audioClipCacheObjects()) {
    if (entry->url == key) {
      // `entry` refers into the list, and a callback that asks for another clip may grow the list
      // or reset it. The copy keeps the cache object valid until the call returns.
      std::shared_ptr<AudioClipCacheObject> held = entry;
      held->LoadAudioClipFromCache(std::move(onFinished), std::move(onProgress),
                                   std::move(onError));
      return;
    }
  }
  auto entry = std::make_shared<AudioClipCacheObject>();
  entry->url = key;
  audioClipCacheObjects().push_back(entry);
  entry->LoadAudioClip(key, type, std::move(onFinished), std::move(onProgress), std::move(onError));
}

void AssetBridge::GetAsset(const AssetGallery::Asset& data,
                           engine::Delegate<std::shared_ptr<AssetGallery::Asset>> onFinished,
                           ProgressCallback onProgress, ErrorCallback onError) {
  // Only the id of `data` is used. Escaping keeps an id that contains a slash or a question mark
  // within its one path segment.
  const std::string url = assetGalleryURL() + "/asset/" + Escape(data.id) + "?qa=1&particles=1";
  // onError is needed twice: one copy goes with the request, the other serves a reply that does
  // not parse. The reply fills a new record, so `data` stays as it was.
  Bridge::Get(
      url, {},
      [onFinished, onError](std::string reply) {
        auto record = std::make_shared<AssetGallery::Asset>();
        std::string error;
        if (!engine::FieldJson::FromJsonOverwrite(reply, *record, {}, &error)) {
          onError(error);
          return;
        }
        onFinished(record);
      },
      std::move(onProgress), onError);
}

void AssetBridge::GetAssetBundle(const std::string& url,
                                 engine::Delegate<engine::Bundle*> onFinished,
                                 ProgressCallback onProgress, ErrorCallback onError,
                                 bool /*useCache*/) {
  // No list is searched here, so two calls for one URL make two requests.
  Bridge::SendRequestAssetBundle(engine::HttpRequest::GetBundle(RewriteUrl(url)), {},
                                 std::move(onFinished), std::move(onProgress), std::move(onError),
                                 0);
}

void AssetBridge::Reset() {
  // Swap first: destroying may run callbacks that ask the caches again.
  std::vector<std::shared_ptr<Texture2DCacheObject>> textures;
  textures.swap(texture2DCacheObjects());
  std::vector<std::shared_ptr<AudioClipCacheObject>> clips;
  clips.swap(audioClipCacheObjects());
  // Both lists are empty by now, so a request made from a callback starts a fresh entry that these
  // loops do not touch. The local vectors keep the old entries alive until the function ends.
  for (const auto& entry : textures)
    entry->DestroyTexture();
  for (const auto& entry : clips)
    entry->DestroyClip();
}

// --- Authoring.

void AssetBridge::GetAssetList(const std::string& appName, const std::string& assetType,
                               AssetArrayCallback onFinished, ProgressCallback onProgress,
                               ErrorCallback onError) {
  // Escaping keeps a value from splitting the query: an app named "a&b" is sent as app=a%26b.
  Bridge::Get(
      assetGalleryURL() + "/asset?app=" + Escape(appName) + "&asset_type=" + Escape(assetType), {},
      WrappedList<AssetGallery::AssetArray>("AssetList", std::move(onFinished), onError),
      std::move(onProgress), onError);
}

void AssetBridge::GetPrefabList(const std::string& /*appName*/, const std::string& assetType,
                                AssetArrayCallback onFinished, ProgressCallback onProgress,
                                ErrorCallback onError) {
  Bridge::Get(assetGalleryURL() + "/asset?asset_type=" + Escape(assetType), {},
              WrappedList<AssetGallery::AssetArray>("AssetList", std::move(onFinished), onError),
              std::move(onProgress), onError);
}

void AssetBridge::GetAppList(engine::Delegate<std::shared_ptr<AssetGallery::AppList>> onFinished,
                             ProgressCallback onProgress, ErrorCallback onError) {
  Bridge::Get(assetGalleryURL() + "/app", {},
              WrappedList<AssetGallery::AppList>("apps", std::move(onFinished), onError),
              std::move(onProgress), onError);
}

void AssetBridge::GetCategories(
    const std::string& url,
    engine::Delegate<std::shared_ptr<AssetGallery::CategoryList>> onFinished) {
  // `url` is used whole, without the gallery prefix. No error callback is given, so a reply that
  // does not parse goes to the log.
  Bridge::Get(url, {},
              WrappedList<AssetGallery::CategoryList>("categories", std::move(onFinished), {}), {},
              {});
}

void AssetBridge::CategorySearch(const std::string& categoryId, AssetArrayCallback onFinished,
                                 const std::string& assetType) {
  // As in GetCategories, the caller has no error callback and hears nothing of a failed parse; the
  // log does.
  Bridge::Get(assetGalleryURL() + "/asset?category_id_search=" + Escape(categoryId) +
                  "&asset_type=" + Escape(assetType),
              {}, WrappedList<AssetGallery::AssetArray>("AssetList", std::move(onFinished), {}), {},
              {});
}

void AssetBridge::PrefabSearch(const std::string& searchString, bool exact,
                               AssetArrayCallback onFinished, ProgressCallback onProgress,
                               ErrorCallback onError) {
  // `exact` either adds its term or leaves it out; there is no exact=0. Searching "oak" exactly
  // ends in search=oak&exact=1.
  Bridge::Get(assetGalleryURL() + "/asset?asset_type=prefab&search=" + Escape(searchString) +
                  (exact ? "&exact=1" : ""),
              {},
              WrappedList<AssetGallery::AssetArray>("AssetList", std::move(onFinished), onError),
              std::move(onProgress), onError);
}

void AssetBridge::AssetSearch(const std::string& searchString, bool exact,
                              AssetArrayCallback onFinished, ProgressCallback onProgress,
                              ErrorCallback onError) {
  // Differs from PrefabSearch in sending no asset_type, so the query does not narrow the kind of
  // asset.
  Bridge::Get(
      assetGalleryURL() + "/asset?search=" + Escape(searchString) + (exact ? "&exact=1" : ""), {},
      WrappedList<AssetGallery::AssetArray>("AssetList", std::move(onFinished), onError),
      std::move(onProgress), onError);
}

void AssetBridge::CreateNewAsset(const std::string& url, const AssetGallery::Asset& asset,
                                 engine::Delegate<std::string> onFinished,
                                 ProgressCallback onProgress, ErrorCallback onError) {
  // `url` is a path appended directly to the gallery root, so it has to bring its own leading
  // slash, as the fixed paths in this class do. The reply text reaches onFinished unparsed.
  Bridge::Post(assetGalleryURL() + url, Utf8(engine::FieldJson::ToJson(asset)), {},
               std::move(onFinished), std::move(onProgress), std::move(onError));
}

void AssetBridge::UpdateAsset(const std::string& url, const AssetGallery::Asset& asset,
                              engine::Delegate<std::string> onFinished, ProgressCallback onProgress,
                              ErrorCallback onError) {
  Bridge::Put(assetGalleryURL() + url, Utf8(engine::FieldJson::ToJson(asset)), {},
              std::move(onFinished), std::move(onProgress), std::move(onError));
}

void AssetBridge::DeleteAsset(const std::string& url, const engine::HttpHeaders& extraHeaders,
                              ProgressCallback onProgress, ErrorCallback onError) {
  // The caller supplies the headers, for instance from ExtraHeaders; there is no callback for a
  // finished deletion.
  Bridge::Delete(assetGalleryURL() + url, extraHeaders, std::move(onProgress), std::move(onError));
}

void AssetBridge::UpdateSceneAssets(const std::string& json,
                                    engine::Delegate<std::string> onFinished,
                                    ProgressCallback onProgress, ErrorCallback onError) {
  // The JSON text is sent as given; it is not parsed or checked first.
  Bridge::Post(assetGalleryURL() + "/scene", Utf8(json), {}, std::move(onFinished),
               std::move(onProgress), std::move(onError));
}

// Works in three stages: read the package into memory, upload it as a form, then update the
// gallery record. `asset` is taken by value because its source_url is overwritten before the
// record is built.
void AssetBridge::PostAsset(const std::string& path, AssetGallery::Asset asset,
                            engine::Delegate<std::string> onFinished, std::string id,
                            ProgressCallback onProgress, ErrorCallback onError) {
  // The id names the package in two places, source_url and the storage key, which must agree: an
  // id of "v7" gives packages/v7.qvpackage in both. An empty id falls back to the asset's version
  // id.
  if (id.empty()) id = asset.asset_version_id;
  const PlatformSettings& settings = PlatformSettings::current();
  asset.source_url = settings.storage_bucket_host_root + "/packages/" + id + kPackageExtension;
  // Binary mode keeps the platform from translating line ends inside the package. An unreadable
  // file is reported before anything is sent.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    onError("Cannot read the package " + path);
    return;
  }
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  engine::HttpForm form;
  if (!AWSWebFormBuilder::BuildUploadRequest(form, "packages/" + id + kPackageExtension,
                                             "application/x-gzip", bytes,
                                             settings.asset_bucket_name)) {
    onError("No storage key pair is configured for uploads");
    return;
  }
  // Filled by position, so the order here must follow the order of the fields in AssetForUpdate.
  // The values are copied now because the upload's completion runs after this method's parameters
  // are gone.
  AssetForUpdate update{id, asset.local_path, asset.source_url, asset.author,
                        asset.asset_version_id};
  // The record is addressed by the asset's own id, whereas `id` names the package; the two may
  // differ.
  const std::string recordUrl = assetGalleryURL() + "/asset/" + Escape(asset.id);
  // The record is updated only after the upload reports an empty error text, so a failed upload
  // leaves the record as it was. onProgress is handed to the record update, not to the upload.
  Bridge::Form(settings.storage_bucket_host_root, std::move(form), {}, {}, {},
               [update, recordUrl, onFinished, onProgress, onError](std::string error) {
                 if (!error.empty()) {
                   onError(error);
                   return;
                 }
                 Bridge::Put(recordUrl, Utf8(engine::FieldJson::ToJson(update)), {}, onFinished,
                             onProgress, onError);
               });
}

void AssetBridge::GetColorSchemeCSS(const std::string& url,
                                    engine::Delegate<std::string> onStyleSheet) {
  Bridge::Get(url, {},
              [onStyleSheet](std::string css) {
                if (!css.empty()) onStyleSheet(css);
              },
              {}, {});
}

// The user is read on each call, so a changed token shows in the next set of headers. With no user
// or an empty token the set stays empty.
engine::HttpHeaders AssetBridge::ExtraHeaders() {
  engine::HttpHeaders headers;
  const auto& user = UserBridge::user();
  if (user && !user->token.empty()) headers.Set("X-Session-Token", user->token);
  return headers;
}

}  // namespace Quorvanta::WebPlatform
