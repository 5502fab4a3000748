#include "resource_ui/narration/TTSAudioLoader.h"

#include "core/SystemModule.h"
#include "engine/audio/AudioClip.h"
#include "engine/reflect/TypeBuilder.h"
#include "platform/assets/AssetBridge.h"
#include "platform/assets/TTSBridge.h"
#include "resource_ui/narration/TTSController.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(TTSAudioLoader) {
  engine::RegisterClass<TTSAudioLoader>("Quorvanta.UI.ResourceUI.TTSAudioLoader", kSystemModule,
                                        registry);
}

void TTSAudioLoader::Initialize(const std::string& url) {
  // The bridge is asked directly: a clip that cannot be fetched must end the wait as an
  // error, which the loader base's own download drops.
  engine::Ref<TTSAudioLoader> self(this);
  WebPlatform::AssetBridge::GetAudioClip(
      BaseUrl() + url, GetAudioType(url),
      engine::Delegate<engine::AudioClip*>(this,
                                           [this](engine::AudioClip* clip) { ClipArrived(clip); }),
      {}, [self](std::string error) {
        if (self && !error.empty() && self->audioStatus == AudioStatus::NotLoaded)
          self->audioStatus = AudioStatus::HasErrored;
      });
}

void TTSAudioLoader::Initialize(const std::string&, const std::string& language,
                                const std::string& text) {
  WebPlatform::TTSBridge::GetTTSAudioClip(
      language, text,
      engine::Delegate<engine::AudioClip*>(this,
                                           [this](engine::AudioClip* clip) { ClipArrived(clip); }),
      {}, {});
}

void TTSAudioLoader::ClipArrived(engine::AudioClip* clip) {
  audioClip = clip;
  audioStatus = clip != nullptr ? AudioStatus::IsReady : AudioStatus::HasErrored;
}

engine::Routine TTSAudioLoader::PlayRoutine(engine::Delegate<> completion) {
  engine::Ref<TTSAudioLoader> self(this);
  // A clip that never arrives keeps the narration waiting until another one replaces it.
  auto ready = engine::Wait::Until([self] {
    if (!self) return true;
    const TTSController* controller = TTSController::Instance();
    const bool current = controller != nullptr && controller->currentPlaying.get() == self.get();
    return !current || self->audioStatus == AudioStatus::IsReady;
  });
  co_await ready;
  if (!self || self->audioStatus != AudioStatus::IsReady) co_return;
  audioStatus = AudioStatus::IsPlaying;
  onFinished = completion;
  auto delay = engine::Wait::Seconds(kStartDelay);
  co_await delay;
  if (!self) co_return;
  const TTSController* controller = TTSController::Instance();
  if (controller == nullptr || controller->currentPlaying.get() != this ||
      audioStatus != AudioStatus::IsPlaying)
    co_return;
  PlayOneShot(audioClip.get(), engine::Delegate<>(this, [this, completion] {
                // A stopped clip has given its completion already: its late end notice
                // must not end the narration that replaced it.
                if (audioStatus == AudioStatus::HasStopped) return;
                audioStatus = AudioStatus::HasPlayed;
                if (!completion.empty()) completion();
              }));
}

void TTSAudioLoader::Stop() {
  AudioLoader::Stop();
  audioStatus = AudioStatus::HasStopped;
  if (!onFinished.empty()) {
    const engine::Delegate<> finished = onFinished;
    onFinished = nullptr;
    finished();
  }
}

}  // namespace Quorvanta::UI::ResourceUI
