#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/SingletonComponent.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "platform/Bridge.h"

namespace engine {
class Texture2D;
}

namespace Quorvanta::WebPlatform {

// The scenario's texture cache: one download per URL. Requests for a URL whose download
// runs join it; when it ends every joined request is answered once, with the texture or
// with the failure (a failed URL is not kept, so a later request tries again).
class S3TextureLoaderManager : public AutoGenerateSingleton<S3TextureLoaderManager> {
 public:
  QV_CLONEABLE(S3TextureLoaderManager)

  // The downloads that have arrived.
  std::map<std::string, engine::Ref<engine::Texture2D>> loadedTextures;

  // The cached texture at once; else the download (started or joined). Progress reaches
  // the request that started the download only; errors reach every waiting request.
  void GrabTexture(const std::string& url, engine::Delegate<engine::Texture2D*> onFinished,
                   ErrorCallback onError = {}, ProgressCallback onProgress = {});
  bool IsDownloading(const std::string& url) const { return onFinishDLTexture_.count(url) > 0; }
  // Destroys every cached texture and empties both tables (running downloads are
  // abandoned unanswered).
  void Clear();

 private:
  struct Waiter {
    engine::Delegate<engine::Texture2D*> onFinished;
    ErrorCallback onError;
  };
  using Waiters = std::vector<Waiter>;
  std::map<std::string, std::shared_ptr<Waiters>> onFinishDLTexture_;
};

}  // namespace Quorvanta::WebPlatform
