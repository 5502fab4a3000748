#pragma once

#include <string>

#include "core/SingletonComponent.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Routine.h"

namespace Quorvanta::UI::ResourceUI {

class TTSAudioLoader;

// Plays the narration of the active card, one at a time: a new narration stops the one
// before it. Narration is heard only in VR, and not while muted; elsewhere clips are still
// requested but never play. Created on first use and kept across scene loads; it keeps
// every loader it made.
class TTSController : public AutoGenerateSingleton<TTSController> {
 public:
  QV_CLONEABLE(TTSController)

  // Seconds after the welcome screen closes before a first narration may start.
  static constexpr float kWelcomeDelay = 2.0f;

  // The narration that is waited for or played.
  engine::Ref<TTSAudioLoader> currentPlaying;
  bool mute = false;

  bool isPlaying() const { return currentPlaying.get() != nullptr; }

  // A new loader on a child object of the controller.
  TTSAudioLoader* CreateTTSAudioLoader();
  TTSAudioLoader* CreateTTSAudioLoader(const std::string& url);
  TTSAudioLoader* CreateTTSAudioLoader(const std::string& id, const std::string& language,
                                       const std::string& text);
  // Starts the loader's narration when not muted, in VR, with a loader; otherwise nothing
  // happens and the completion is never called.
  void Play(TTSAudioLoader* loader, engine::Delegate<> onFinished);
  void Stop();
  // Stops the loader when it is the current narration; the current narration is forgotten
  // in every case but a null loader.
  void Stop(TTSAudioLoader* loader);
  // Muting stops the current narration and keeps later ones from playing.
  void Mute(bool m);

 private:
  engine::Routine PlayRoutine(engine::Ref<TTSAudioLoader> loader, engine::Delegate<> onFinished);
};

}  // namespace Quorvanta::UI::ResourceUI
