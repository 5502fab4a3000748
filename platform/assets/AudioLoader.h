#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/RefRemap.h"
#include "engine/core/Signal.h"
#include "engine/runtime/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Quorvanta::WebPlatform {

// A scene component that lists its clips as paths below the CDN folder "/audio/",
// downloads them in the `Audio` loading stage (one download per URL, shared through
// AudioLoaderManager) and plays them: once, looped, after a delay, or queued behind the
// clip that plays.
class AudioLoader : public engine::Behaviour {
 public:
  QV_CLONEABLE(AudioLoader)

  std::vector<std::string> locations;
  engine::Ref<engine::AudioSource> audioSource;
  std::vector<engine::Ref<engine::AudioClip>> clips;

  // Every download of GetAudioClips has ended; never stored.
  bool initialized = false;
  // Handlers of play requests that came before their clip; raised as clips arrive.
  engine::Signal<> OnLoaded;
  // Set while GetAudioClips downloads; cleared once the loader is initialized.
  bool loading = false;
  // The path of the clip started by LoadClipAndPlayOneShot ("" after its completion).
  std::optional<std::string> currentPlayingUrl;
  float delay = 0.0f;
  int32_t numClipsToDL = 0;

  // The content delivery root + "/audio/".
  static std::string BaseUrl();
  // By the extension after the last ".", compared exactly: wav/WAV, aiff, ogg/OGG,
  // mp3/MP3; anything else is WAV.
  static engine::AudioType GetAudioType(const std::string& path);

  void Start() override;
  void RemapRefs(const engine::RefRemap& remap) override;

  void GetAudioClips();
  void SetDownloadCount(int32_t count);
  // Through the manager's one-download-per-URL cache.
  void GetAudioClip2(const std::string& location, engine::Delegate<engine::AudioClip*> onFinished,
                     engine::Delegate<std::string> onError);
  // Straight from the gallery client; errors are dropped.
  void GetAudioClip(const std::string& location, engine::Delegate<engine::AudioClip*> onFinished);

  void LoadClip(int32_t index);
  void LoadClipAndPlay(int32_t index);
  void LoadClipAndLoop(int32_t index);
  void LoadClipAndQueuePlay(int32_t index);
  void LoadClipAndQueueLoop(int32_t index);
  void SetDelayForNextClip(float seconds) { delay = seconds; }
  void LoadClipAndPlayOneShot(const std::string& location, engine::Delegate<> onFinished = {});
  void PlayOneShot(engine::AudioClip* clip, engine::Delegate<> onFinished = {});

  virtual void Stop();
  void Stop(const std::string& url);
  bool IsPlaying(const std::string& url) const;
  void Mute(bool flag);

 private:
  engine::AudioClip* ClipAt(int32_t index) const;
  void Counted();
  engine::Routine PlayAfter(int32_t index, bool loop, float seconds);
  engine::Routine PlayWhenTime(int32_t index, bool loop, double since, bool resetDelay);
  engine::Routine QueuePlay(int32_t index, bool loop);
  engine::Routine Completion(engine::Delegate<> onFinished);
  bool SourceSilent() const;
  // Raises OnLoaded after giving the waiting play requests their turn.
  void ClipArrived();

  // Play requests waiting for their clip; each returns true once it has acted.
  std::vector<std::function<bool()>> waitingPlays_;
};

}  // namespace Quorvanta::WebPlatform
