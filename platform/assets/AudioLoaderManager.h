#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/SingletonComponent.h"
#include "engine/audio/AudioType.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
}

namespace Quorvanta::WebPlatform {

// The scenario's clip cache: one download per URL. A URL whose download failed maps to
// no clip for the rest of the scenario; the requests that joined a download are answered
// when it ends, with its clip or with none.
class AudioLoaderManager : public AutoGenerateSingleton<AudioLoaderManager> {
 public:
  QV_CLONEABLE(AudioLoaderManager)

  // URL to clip (null for a failed URL).
  std::map<std::string, engine::Ref<engine::AudioClip>> loadedSounds;

  void GrabAudioClip(const std::string& url, engine::AudioType type,
                     engine::Delegate<engine::AudioClip*> onFinished,
                     engine::Delegate<std::string> onError = {});
  bool IsDownloading(const std::string& url) const { return onFinishDLSound_.count(url) > 0; }
  // Destroys every cached clip and empties both tables.
  void Clear();

 private:
  using Waiters = std::vector<engine::Delegate<engine::AudioClip*>>;
  std::map<std::string, std::shared_ptr<Waiters>> onFinishDLSound_;
};

// The process-wide mute of audio loaders.
class AudioLoaderController {
 public:
  AudioLoaderController() = delete;
  static const std::vector<engine::Ref<class AudioLoader>>& audioLoaders();
  static bool mute();
  // Adds the loader once, then applies the current mute to it.
  static void RegisterAudioLoader(AudioLoader* loader);
  static void DeregisterAudioLoader(AudioLoader* loader);
  static void Mute(bool flag);
};

}  // namespace Quorvanta::WebPlatform
