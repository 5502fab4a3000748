/*
 * Runs the downloads behind texture and audio cache entries and answers the requests gathered on
 * each entry. A load call queues its callbacks and starts a transfer only if none is in flight.
 * The object and any error text are stored as they come; the progress signal marked done then
 * settles the result, stores it in the entry and answers the queue. The FromCache calls use the
 * held object or repeat the last load.
 */
#include "platform/assets/CacheObjects.h"

#include <exception>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/net/HttpRequest.h"
#include "engine/render/Texture2D.h"
#include "platform/PlatformBridge.h"

namespace Quorvanta::WebPlatform {

namespace {

// Keeps one throwing callback from stopping those after it. Only exceptions derived from
// std::exception are caught; others pass through.
template <class F>
void Guarded(F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    engine::Log::ErrorFormat("A download callback failed: {0}", e.what());
  }
}

// A URL that cannot be downloaded is answered as a failure at once.
void AnswerInvalid(const std::string& url, const ProgressCallback& onProgress,
                   const ErrorCallback& onError) {
  const std::string text = "Invalid URL: " + url;
  // Same order as for a failed download: the error first, then the closing progress call.
  Guarded([&] { onError(text); });
  Guarded([&] { onProgress(0.0f, true); });
}

}  // namespace

bool IsDownloadableUrl(const std::string& url) {
  const std::string normal = PlatformBridge::NormalizeUrl(url);
  for (const char* scheme : {"http://", "https://", "file://"}) {
    const std::string prefix(scheme);
    if (normal.size() > prefix.size() && normal.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

namespace detail {

template <class T>
void CacheDownload<T>::Progress(float progress) const {
  // Iterates over a copy because a progress callback may queue another request on this entry and
  // so change waiting.
  for (const auto& request : std::vector<CacheRequest<T>>(waiting))
    Guarded([&] { request.onProgress(progress, false); });
}

// Settles the outcome once. A recorded error wins even if an object was delivered; without one, a
// missing or dead object becomes noObjectError. Clearing inFlight first lets a callback that is
// answered afterwards start a new download.
template <class T>
T* CacheDownload<T>::Finish(const char* noObjectError) {
  inFlight = false;
  if (!error.empty()) return nullptr;
  if (delivered == nullptr || !delivered->alive()) {
    delivered = nullptr;
    error = noObjectError;
  }
  return delivered;
}

// The queue is emptied before anyone is called, so a request made inside a callback waits for the
// next transfer. Success calls onFinished, then onError with an empty text, then the closing
// progress, so an error callback must test its text before treating the call as a failure.
template <class T>
void CacheDownload<T>::Answer(T* object, const std::string& failure, float progress) {
  std::vector<CacheRequest<T>> answered;
  answered.swap(waiting);
  for (const auto& request : answered) {
    if (object != nullptr) {
      Guarded([&] { request.onFinished(object); });
      Guarded([&] { request.onError(std::string()); });
    } else {
      Guarded([&] { request.onError(failure); });
    }
    Guarded([&] { request.onProgress(progress, true); });
  }
}

// The callbacks hold the download weakly, so they do nothing once its owner is gone. The object
// and the error have to arrive before the progress call marked done, because the result is judged
// there.
template <class T>
typename CacheDownload<T>::Callbacks CacheDownload<T>::For(std::weak_ptr<CacheDownload> weak,
                                                           const char* noObjectError,
                                                           std::function<void(T*)> keep) {
  Callbacks callbacks;
  callbacks.onDelivered = [weak](T* object) {
    if (auto self = weak.lock()) self->delivered = object;
  };
  callbacks.onProgress = [weak, noObjectError, keep](float p, bool done) {
    auto self = weak.lock();
    if (!self) return;
    if (!done) {
      self->Progress(p);
      return;
    }
    T* arrived = self->Finish(noObjectError);
    // The entry stores the object before the requests are answered, so a callback that turns back
    // to the entry finds it held. After a failure keep is skipped and the entry's earlier object
    // stays.
    if (arrived != nullptr) keep(arrived);
    self->Answer(arrived, self->error, p);
  };
  callbacks.onError = [weak](std::string e) {
    // An empty text is passed over so that it cannot wipe an error already recorded.
    if (auto self = weak.lock(); self && !e.empty()) self->error = e;
  };
  return callbacks;
}

// The member templates are defined in this source file, so each asset type used elsewhere needs an
// explicit instantiation here.
template struct CacheDownload<engine::Texture2D>;
template struct CacheDownload<engine::AudioClip>;

}  // namespace detail

// --- Texture entries.

void Texture2DCacheObject::LoadTexture(const std::string& newUrl, bool /*mipmap*/,
                                       engine::Delegate<engine::Texture2D*> onFinished,
                                       ProgressCallback onProgress, ErrorCallback onError) {
  callbacks.push_back(onFinished);
  url = newUrl;
  if (!IsDownloadableUrl(url)) {
    AnswerInvalid(url, onProgress, onError);
    return;
  }
  download_.waiting.push_back({std::move(onFinished), std::move(onProgress), std::move(onError)});
  if (download_.inFlight) return;
  download_.Start();
  // The entry must be owned by a shared_ptr. Otherwise this pointer is empty, the callbacks do
  // nothing and the waiting requests stay unanswered.
  std::shared_ptr<Texture2DCacheObject> self = weak_from_this().lock();
  std::weak_ptr<Texture2DCacheObject> weak = self;
  // The aliasing shared_ptr points at download_ but shares ownership of the whole entry, so the
  // weak pointer made from it expires with the entry. This local hides the member list named
  // callbacks.
  auto callbacks = detail::CacheDownload<engine::Texture2D>::For(
      std::shared_ptr<detail::CacheDownload<engine::Texture2D>>(self, &download_), kNoTexture,
      [weak](engine::Texture2D* arrived) {
        if (auto entry = weak.lock()) {
          entry->texture = arrived;
          entry->textureLoaded = true;
        }
      });
  Bridge::SendRequestTexture2D(engine::HttpRequest::GetTexture(PlatformBridge::NormalizeUrl(url)),
                               {}, std::move(callbacks.onDelivered),
                               std::move(callbacks.onProgress), std::move(callbacks.onError), 0);
}

void Texture2DCacheObject::LoadTextureFromCache(bool mipmap,
                                                engine::Delegate<engine::Texture2D*> onFinished,
                                                ProgressCallback onProgress,
                                                ErrorCallback onError) {
  // A held texture is answered through onFinished alone; onProgress and onError are not called on
  // this path.
  if (engine::Texture2D* held = texture.get()) {
    callbacks.push_back(onFinished);
    Guarded([&] { onFinished(held); });
    return;
  }
  LoadTexture(url, mipmap, std::move(onFinished), std::move(onProgress), std::move(onError));
}

// Destroys the texture itself, not just this entry's hold on it, so requesters given the same
// pointer must be done with it.
void Texture2DCacheObject::DestroyTexture() {
  if (engine::Texture2D* held = texture.get()) engine::Object::Destroy(held);
  texture.reset();
}

// --- Audio entries.

void AudioClipCacheObject::LoadAudioClip(const std::string& newUrl, engine::AudioType type,
                                         engine::Delegate<engine::AudioClip*> onFinished,
                                         ProgressCallback onProgress, ErrorCallback onError) {
  callbacks.push_back(onFinished);
  url = newUrl;
  // Kept because LoadAudioClipFromCache takes no type and repeats the download with this one.
  type_ = type;
  if (!IsDownloadableUrl(url)) {
    AnswerInvalid(url, onProgress, onError);
    return;
  }
  download_.waiting.push_back({std::move(onFinished), std::move(onProgress), std::move(onError)});
  if (!download_.inFlight) Download();
}

void AudioClipCacheObject::Download() {
  download_.Start();
  // As with textures, the entry has to be owned by a shared_ptr, and the callbacks lapse with it.
  std::shared_ptr<AudioClipCacheObject> self = weak_from_this().lock();
  std::weak_ptr<AudioClipCacheObject> weak = self;
  auto callbacks = detail::CacheDownload<engine::AudioClip>::For(
      std::shared_ptr<detail::CacheDownload<engine::AudioClip>>(self, &download_), kNoClip,
      [weak](engine::AudioClip* arrived) {
        if (auto entry = weak.lock()) {
          entry->clip = arrived;
          entry->clipLoaded = true;
        }
      });
  Bridge::SendRequestAudioClip(
      engine::HttpRequest::GetAudioClip(PlatformBridge::NormalizeUrl(url), type_), {},
      std::move(callbacks.onDelivered), std::move(callbacks.onProgress),
      std::move(callbacks.onError), 0);
}

void AudioClipCacheObject::LoadAudioClipFromCache(engine::Delegate<engine::AudioClip*> onFinished,
                                                  ProgressCallback onProgress,
                                                  ErrorCallback onError) {
  if (engine::AudioClip* held = clip.get()) {
    callbacks.push_back(onFinished);
    Guarded([&] { onFinished(held); });
    return;
  }
  LoadAudioClip(url, type_, std::move(onFinished), std::move(onProgress), std::move(onError));
}

void AudioClipCacheObject::DestroyClip() {
  if (engine::AudioClip* held = clip.get()) engine::Object::Destroy(held);
  // With the reference empty, the next LoadAudioClipFromCache downloads the stored URL again.
  clip.reset();
}

}  // namespace Quorvanta::WebPlatform
