/*
 * Caches downloaded textures by URL and lets simultaneous requests share one download. GrabTexture
 * looks first in the cache, then among the running downloads, and only then starts a new one
 * through AssetBridge. The list of waiting requests is shared between the table and the callbacks,
 * and its identity tells whether a reply still belongs to the current download.
 */
#include "platform/assets/S3TextureLoaderManager.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Texture2D.h"
#include "platform/assets/AssetBridge.h"

namespace Quorvanta::WebPlatform {

QV_REGISTER_TYPES(S3TextureLoaderManager) {
  engine::RegisterClass<S3TextureLoaderManager>("Quorvanta.WebPlatform.S3TextureLoaderManager",
                                                kSystemModule, registry)
      .Base<engine::Behaviour>()
      .SceneSaverObjectIgnore();
}

void S3TextureLoaderManager::GrabTexture(const std::string& url,
                                         engine::Delegate<engine::Texture2D*> onFinished,
                                         ErrorCallback onError, ProgressCallback onProgress) {
  if (auto loaded = loadedTextures.find(url); loaded != loadedTextures.end()) {
    if (engine::Texture2D* texture = loaded->second.get()) {
      onFinished(texture);
      return;
    }
    loadedTextures.erase(loaded);  // destroyed elsewhere: fetch again
  }
  if (auto running = onFinishDLTexture_.find(url); running != onFinishDLTexture_.end()) {
    running->second->push_back({std::move(onFinished), std::move(onError)});
    return;
  }
  // The starter always sits at index 0 and joined requests follow, which is why the loops below
  // begin at 1.
  auto waiters = std::make_shared<Waiters>();
  waiters->push_back({std::move(onFinished), std::move(onError)});
  onFinishDLTexture_[url] = waiters;
  engine::Ref<S3TextureLoaderManager> self(this);
  // Answers only while this download is the URL's current one (Clear abandons it).
  auto current = [self, url, waiters]() -> S3TextureLoaderManager* {
    S3TextureLoaderManager* manager = self.get();
    if (manager == nullptr) return nullptr;
    // Comparing the list pointer, not just the URL, matters after Clear: if the same URL is
    // requested again, a new list is stored, and a late reply to the old download finds a
    // different pointer and is dropped.
    auto running = manager->onFinishDLTexture_.find(url);
    if (running == manager->onFinishDLTexture_.end() || running->second != waiters) return nullptr;
    return manager;
  };
  AssetBridge::GetTexture2D(
      url,
      [current, url, waiters](engine::Texture2D* texture) {
        S3TextureLoaderManager* manager = current();
        if (manager == nullptr || texture == nullptr) return;
        // Both tables are updated before anyone is called. A callback that asks for this URL again
        // then gets the cached texture and does not grow the list being walked.
        manager->loadedTextures[url] = texture;
        manager->onFinishDLTexture_.erase(url);
        // The joined requests first, in the order they came, then the one that started it.
        for (std::size_t i = 1; i < waiters->size(); ++i)
          (*waiters)[i].onFinished(texture);
        waiters->front().onFinished(texture);
      },
      [onProgress](float p, bool done) { onProgress(p, done); },
      [current, url, waiters](std::string error) {
        // An empty error is not a failure and leaves the download registered.
        if (error.empty()) return;
        S3TextureLoaderManager* manager = current();
        if (manager == nullptr) return;
        // Removed before the callbacks run, so a request made from inside onError starts a fresh
        // download.
        manager->onFinishDLTexture_.erase(url);
        for (std::size_t i = 1; i < waiters->size(); ++i)
          (*waiters)[i].onError(error);
        waiters->front().onError(error);
      },
      true);
}

void S3TextureLoaderManager::Clear() {
  for (auto& [url, texture] : loadedTextures) {
    if (engine::Texture2D* t = texture.get()) engine::Object::Destroy(t);
  }
  loadedTextures.clear();
  // The callbacks still hold their lists, but without the table entry they no longer count as
  // current.
  onFinishDLTexture_.clear();
}

}  // namespace Quorvanta::WebPlatform
