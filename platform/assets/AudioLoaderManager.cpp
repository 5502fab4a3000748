/*
 * Shares clip downloads between audio loaders and keeps a process-wide mute setting. A request is
 * answered from the cache, joins the running download of its URL, or starts one, and a finished
 * download moves from the running table to the cache before its requests are answered. The mute
 * registry is separate state: a flag and a list of loader references to which the flag is passed
 * on.
 */
#include "platform/assets/AudioLoaderManager.h"

#include <algorithm>

#include "core/SystemModule.h"
#include "engine/audio/AudioClip.h"
#include "engine/reflect/TypeBuilder.h"
#include "platform/assets/AssetBridge.h"
#include "platform/assets/AudioLoader.h"

namespace Quorvanta::WebPlatform {

QV_REGISTER_TYPES(AudioLoaderManager) {
  engine::RegisterClass<AudioLoaderManager>("Quorvanta.WebPlatform.AudioLoaderManager",
                                            kSystemModule, registry)
      .Base<engine::Behaviour>()
      .SceneSaverObjectIgnore();
}

void AudioLoaderManager::GrabAudioClip(const std::string& url, engine::AudioType type,
                                       engine::Delegate<engine::AudioClip*> onFinished,
                                       engine::Delegate<std::string> onError) {
  // A failed URL is found here too, so it is answered with a null clip through onFinished and is
  // not downloaded again.
  if (auto loaded = loadedSounds.find(url); loaded != loadedSounds.end()) {
    onFinished(loaded->second.get());
    return;
  }
  if (auto running = onFinishDLSound_.find(url); running != onFinishDLSound_.end()) {
    // Only onFinished is kept for a joining request; its onError is not stored, and a failure
    // reaches it as a null clip.
    running->second->push_back(std::move(onFinished));
    return;
  }
  auto waiters = std::make_shared<Waiters>();
  onFinishDLSound_[url] = waiters;
  engine::Ref<AudioLoaderManager> self(this);
  // Callbacks may arrive after the manager is gone or Clear has run. Comparing the waiters pointer
  // tells this download from a later one of the same URL, so a stale result changes nothing.
  auto current = [self, url, waiters]() -> AudioLoaderManager* {
    AudioLoaderManager* manager = self.get();
    if (manager == nullptr) return nullptr;
    auto running = manager->onFinishDLSound_.find(url);
    if (running == manager->onFinishDLSound_.end() || running->second != waiters) return nullptr;
    return manager;
  };
  // The waiting requests are answered (with the clip, or with none), then this one.
  auto finish = [current, url, waiters](engine::AudioClip* clip) -> bool {
    AudioLoaderManager* manager = current();
    if (manager == nullptr) return false;
    // Both tables are updated before anyone is called, so a waiter that asks for the URL again is
    // served from the cache, and a second ending of this download finds no entry.
    manager->loadedSounds[url] = clip;
    manager->onFinishDLSound_.erase(url);
    for (const auto& waiter : *waiters)
      waiter(clip);
    return true;
  };
  AssetBridge::GetAudioClip(
      url, type,
      [finish, onFinished](engine::AudioClip* clip) {
        if (clip != nullptr && finish(clip)) onFinished(clip);
      },
      {},
      [finish, onError](std::string error) {
        if (!error.empty() && finish(nullptr)) onError(error);
      });
}

void AudioLoaderManager::Clear() {
  for (auto& [url, clip] : loadedSounds) {
    if (engine::AudioClip* c = clip.get()) engine::Object::Destroy(c);
  }
  loadedSounds.clear();
  onFinishDLSound_.clear();
}

// --- The mute registry.

namespace {

struct MuteState {
  std::vector<engine::Ref<AudioLoader>> loaders;
  bool mute = false;
};

MuteState& State() {
  static MuteState state;
  return state;
}

}  // namespace

const std::vector<engine::Ref<AudioLoader>>& AudioLoaderController::audioLoaders() {
  return State().loaders;
}

bool AudioLoaderController::mute() {
  return State().mute;
}

void AudioLoaderController::RegisterAudioLoader(AudioLoader* loader) {
  if (loader == nullptr) return;
  auto& loaders = State().loaders;
  if (std::none_of(loaders.begin(), loaders.end(), [&](const auto& r) { return r == loader; }))
    loaders.emplace_back(loader);
  loader->Mute(State().mute);
}

void AudioLoaderController::DeregisterAudioLoader(AudioLoader* loader) {
  auto& loaders = State().loaders;
  // Also sweeps out references whose loader no longer exists.
  std::erase_if(loaders, [&](const auto& r) { return r == loader || r.get() == nullptr; });
}

void AudioLoaderController::Mute(bool flag) {
  State().mute = flag;
  // Walks a copy, so the registry may change while loaders are muted. The flag is already set, so
  // a loader registered meanwhile gets the new value.
  for (const auto& ref : std::vector<engine::Ref<AudioLoader>>(State().loaders)) {
    if (AudioLoader* loader = ref.get()) loader->Mute(flag);
  }
}

}  // namespace Quorvanta::WebPlatform
