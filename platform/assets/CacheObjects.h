#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioType.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "platform/Bridge.h"

namespace engine {
class AudioClip;
class Texture2D;
}  // namespace engine

namespace Quorvanta::WebPlatform {

namespace detail {

// One caller of a cache entry, waiting for the download in flight.
template <class T>
struct CacheRequest {
  engine::Delegate<T*> onFinished;
  ProgressCallback onProgress;
  ErrorCallback onError;
};

// The requests waiting on one download. Every waiting request is answered once, in the
// web callback order (onFinished(object), onError(""), onProgress(p, true); or
// onError(text), onProgress(p, true)), each call guarded so that a failing callback
// does not keep the later ones from running. A success that delivers no object is
// answered as a failure.
template <class T>
struct CacheDownload {
  bool inFlight = false;
  std::vector<CacheRequest<T>> waiting;
  T* delivered = nullptr;
  std::string error;

  void Start() {
    inFlight = true;
    delivered = nullptr;
    error.clear();
  }
  void Progress(float progress) const;
  // Ends the download; the object answered, or null on failure.
  T* Finish(const char* noObjectError);
  void Answer(T* object, const std::string& failure, float progress);

  // The web callbacks of one transfer for the download `weak` points into (an alias of
  // its cache entry, so that a transfer outliving the entry answers nobody). At the end
  // `keep` stores what arrived in the entry before any waiter is answered, so that a
  // callback asking for the same URL is served from the cache.
  struct Callbacks {
    engine::Delegate<T*> onDelivered;
    ProgressCallback onProgress;
    ErrorCallback onError;
  };
  static Callbacks For(std::weak_ptr<CacheDownload> weak, const char* noObjectError,
                       std::function<void(T*)> keep);
};

}  // namespace detail

// Entries are held by shared pointer (AssetBridge's lists); a download that ends after
// its entry was dropped answers nobody.
//
// The cache entry of one texture URL. Requests made while its download is in flight
// join it and are answered once when it ends; a request after arrival is answered at
// once, or downloads again when the texture was destroyed since; a failed download keeps
// no texture, so the next request tries again.
class Texture2DCacheObject : public std::enable_shared_from_this<Texture2DCacheObject> {
 public:
  static constexpr const char* kNoTexture = "The download did not hold a texture";

  std::string url;
  engine::Ref<engine::Texture2D> texture;
  // Every completion callback handed to the entry, in arrival order.
  std::vector<engine::Delegate<engine::Texture2D*>> callbacks;
  bool textureLoaded = false;

  // Stores `url` and starts its download (or joins the one in flight).
  void LoadTexture(const std::string& url, bool mipmap,
                   engine::Delegate<engine::Texture2D*> onFinished, ProgressCallback onProgress,
                   ErrorCallback onError);
  void LoadTextureFromCache(bool mipmap, engine::Delegate<engine::Texture2D*> onFinished,
                            ProgressCallback onProgress, ErrorCallback onError);
  void DestroyTexture();
  bool downloading() const { return download_.inFlight; }

 private:
  detail::CacheDownload<engine::Texture2D> download_;
};

// The cache entry of one audio URL: the same scheme as the texture entry.
class AudioClipCacheObject : public std::enable_shared_from_this<AudioClipCacheObject> {
 public:
  static constexpr const char* kNoClip = "The download did not hold an audio clip";

  std::string url;
  engine::Ref<engine::AudioClip> clip;
  std::vector<engine::Delegate<engine::AudioClip*>> callbacks;
  bool clipLoaded = false;

  void LoadAudioClip(const std::string& url, engine::AudioType type,
                     engine::Delegate<engine::AudioClip*> onFinished, ProgressCallback onProgress,
                     ErrorCallback onError);
  // Answered at once when the clip is here; otherwise joins the download in flight, or
  // downloads again after a failure.
  void LoadAudioClipFromCache(engine::Delegate<engine::AudioClip*> onFinished,
                              ProgressCallback onProgress, ErrorCallback onError);
  void DestroyClip();
  bool downloading() const { return download_.inFlight; }

 private:
  void Download();

  engine::AudioType type_ = engine::AudioType::Unknown;
  detail::CacheDownload<engine::AudioClip> download_;
};

// Whether the cache entries accept the URL for a download: an absolute http(s) or file URL.
bool IsDownloadableUrl(const std::string& url);

}  // namespace Quorvanta::WebPlatform
