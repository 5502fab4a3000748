#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Routine.h"
#include "platform/assets/AudioLoader.h"

namespace engine {
class AudioClip;
}

namespace Quorvanta::UI::ResourceUI {

// Loading and playing state of one narration clip. A loader waits in NotLoaded until its
// clip arrives (IsLoading is never set).
enum class AudioStatus : int32_t {
  NotLoaded = 0,
  IsLoading = 1,
  HasErrored = 2,
  IsReady = 3,
  IsPlaying = 4,
  HasStopped = 5,
  HasPlayed = 6
};

// Loads and plays one narration clip: a recorded clip from the content network's audio
// folder, or speech generated from a text. The narration controller makes it and decides
// when it plays.
class TTSAudioLoader : public WebPlatform::AudioLoader {
 public:
  QV_CLONEABLE(TTSAudioLoader)

  // Seconds between the clip being ready and its playback.
  static constexpr float kStartDelay = 0.5f;

  AudioStatus audioStatus = AudioStatus::NotLoaded;
  engine::Ref<engine::AudioClip> audioClip;
  // The completion remembered when playback starts.
  engine::Delegate<> onFinished;

  // The recorded clip at the content network's "/audio/" path.
  void Initialize(const std::string& url);
  // The spoken clip of the text in the language; the id is not used.
  void Initialize(const std::string& id, const std::string& language, const std::string& text);
  // Waits for the clip, then 0.5 s, then plays it once when this loader is still the
  // controller's current narration; the completion comes when the clip has played.
  engine::Routine PlayRoutine(engine::Delegate<> completion);
  // Stops the sound and calls the remembered completion.
  void Stop() override;

 private:
  void ClipArrived(engine::AudioClip* clip);
};

}  // namespace Quorvanta::UI::ResourceUI
