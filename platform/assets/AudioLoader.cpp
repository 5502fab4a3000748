/*
 * Downloads a component's listed clips into slots matched by index and plays them through one
 * audio source. GetAudioClips starts the batch and counts it down as requests end; at zero the
 * loader is initialized and no longer loading. A play request whose clip is present acts at once,
 * while an early one is parked in waitingPlays_ and retried whenever a clip arrives. Queued plays
 * instead wait in a routine until loading has ended and the source is silent.
 */
#include "platform/assets/AudioLoader.h"

#include "core/SystemModule.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Time.h"
#include "platform/PlatformSettings.h"
#include "platform/assets/AssetBridge.h"
#include "platform/assets/AudioLoaderManager.h"

namespace Quorvanta::WebPlatform {

QV_REGISTER_TYPES(AudioLoader) {
  engine::RegisterClass<AudioLoader>("Quorvanta.WebPlatform.AudioLoader", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("locations", &AudioLoader::locations)
      .Field("audioSource", &AudioLoader::audioSource)
      .Field("clips", &AudioLoader::clips)
      .Field("initialized", &AudioLoader::initialized)
      .NonSerialized()
      .Field("delay", &AudioLoader::delay)
      .NonSerialized();
}

// The trailing slash belongs to the result because callers append the location directly.
std::string AudioLoader::BaseUrl() {
  return PlatformSettings::current().content_delivery_root + "/audio/";
}

// Without a dot the whole path is taken as the extension, so "mp3" alone gives Mpeg, and "a.b.ogg"
// is cut after its last dot to "ogg". Mixed case such as "Mp3" matches nothing and falls through
// to Wav.
engine::AudioType AudioLoader::GetAudioType(const std::string& path) {
  const auto dot = path.rfind('.');
  const std::string ext = dot == std::string::npos ? path : path.substr(dot + 1);
  if (ext == "wav" || ext == "WAV") return engine::AudioType::Wav;
  if (ext == "aiff") return engine::AudioType::Aiff;
  if (ext == "ogg" || ext == "OGG") return engine::AudioType::OggVorbis;
  if (ext == "mp3" || ext == "MP3") return engine::AudioType::Mpeg;
  return engine::AudioType::Wav;
}

void AudioLoader::RemapRefs(const engine::RefRemap& remap) {
  remap(audioSource);
}

// A source assigned beforehand is kept. Otherwise the one on the same object is used, and a new
// one is added only if there is none.
void AudioLoader::Start() {
  initialized = false;
  if (audioSource.get() == nullptr) {
    auto* source = GetComponent<engine::AudioSource>();
    if (source == nullptr) source = sceneObject()->AddComponent<engine::AudioSource>();
    audioSource = source;
  }
}

// Doubles as the end-of-batch check: a count of zero or less finishes the batch at once, which is
// how an empty list completes. A positive count leaves both flags as they are.
void AudioLoader::SetDownloadCount(int32_t count) {
  numClipsToDL = count;
  if (numClipsToDL <= 0) {
    initialized = true;
    loading = false;
  }
}

void AudioLoader::Counted() {
  SetDownloadCount(numClipsToDL - 1);
}

void AudioLoader::GetAudioClips() {
  loading = true;
  if (locations.empty()) {
    SetDownloadCount(0);
    return;
  }
  // The list only grows here, so clips already in their slots are kept; slot j belongs to
  // locations[j].
  if (clips.size() < locations.size()) clips.resize(locations.size());
  // The full count is set before the first request because a cached URL is answered inside the
  // GetAudioClip2 call. With three locations, one empty, one cached and one to download, the loop
  // itself takes the count from 3 to 1, and the download's end takes it to 0.
  SetDownloadCount(static_cast<int32_t>(locations.size()));
  for (std::size_t j = 0; j < locations.size(); ++j) {
    // Entries that need no download must still be counted, or the count would not reach zero and
    // loading would stay set.
    if (locations[j].empty() || clips[j].get() != nullptr) {
      Counted();
      continue;
    }
    // The request that starts a download hears of a failure through onError, while one that joined
    // it or found the URL already failed gets a null clip through onFinished. Either way the
    // location is counted once.
    GetAudioClip2(locations[j],
                  engine::Delegate<engine::AudioClip*>(this,
                                                       [this, j](engine::AudioClip* clip) {
                                                         // The public clips list may have shrunk during the
                                                         // download, hence the bound check. The slot is
                                                         // filled before ClipArrived because parked plays
                                                         // look their clip up by index.
                                                         if (j < clips.size()) clips[j] = clip;
                                                         Counted();
                                                         if (clip != nullptr) ClipArrived();
                                                       }),
                  engine::Delegate<std::string>(this, [this](std::string error) {
                    if (!error.empty()) Counted();
                  }));
  }
}

void AudioLoader::GetAudioClip2(const std::string& location,
                                engine::Delegate<engine::AudioClip*> onFinished,
                                engine::Delegate<std::string> onError) {
  AudioLoaderManager::Instance()->GrabAudioClip(BaseUrl() + location, GetAudioType(location),
                                                std::move(onFinished), std::move(onError));
}

// Bypasses the manager's cache, so every call makes a request of its own. A null clip is dropped
// too, so onFinished runs only with a real clip.
void AudioLoader::GetAudioClip(const std::string& location,
                               engine::Delegate<engine::AudioClip*> onFinished) {
  AssetBridge::GetAudioClip(BaseUrl() + location, GetAudioType(location),
                            [onFinished](engine::AudioClip* clip) {
                              if (clip != nullptr) onFinished(clip);
                            },
                            {}, {});
}

// A bad index and an empty slot look the same to callers: with three clips, -1 and 3 both give
// null, just like a clip that has not arrived.
engine::AudioClip* AudioLoader::ClipAt(int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= clips.size()) return nullptr;
  return clips[static_cast<std::size_t>(index)].get();
}

void AudioLoader::ClipArrived() {
  std::vector<std::function<bool()>> waiting;
  // Swapping the list out first lets requests that are still without a clip be put back during the
  // loop without disturbing it; they keep their order.
  waiting.swap(waitingPlays_);
  for (auto& play : waiting) {
    if (!play()) waitingPlays_.push_back(std::move(play));
  }
  OnLoaded.Raise();
}

// A missing source counts as silent, so routines waiting for silence do not hang on it.
bool AudioLoader::SourceSilent() const {
  engine::AudioSource* source = audioSource.get();
  return source == nullptr || !source->isPlaying();
}

void AudioLoader::LoadClip(int32_t index) {
  if (engine::AudioClip* clip = ClipAt(index)) {
    if (auto* source = audioSource.get()) source->clip(clip);
    return;
  }
  waitingPlays_.push_back([this, index] {
    engine::AudioClip* clip = ClipAt(index);
    if (clip == nullptr) return false;
    if (auto* source = audioSource.get()) source->clip(clip);
    return true;
  });
}

engine::Routine AudioLoader::PlayAfter(int32_t index, bool loop, float seconds) {
  if (seconds > 0.0f) co_await engine::Wait::Seconds(seconds);
  // Source and clip are looked up after the wait, since either may have gone in the meantime; the
  // routine then ends without playing.
  engine::AudioSource* source = audioSource.get();
  engine::AudioClip* clip = ClipAt(index);
  if (source == nullptr || clip == nullptr) co_return;
  source->loop(loop);
  source->clip(clip);
  source->Play();
}

// The delay runs from the request, not from the clip's arrival. With a delay of 3 seconds and a
// clip that arrives after 2, playback follows about 1 second later; if it arrives after 5, the
// wait is already over.
engine::Routine AudioLoader::PlayWhenTime(int32_t index, bool loop, double since, bool resetDelay) {
  // Waits until the time since the request reaches the delay in force now.
  const float wait = delay;
  if (resetDelay) delay = 0.0f;
  auto due = engine::Wait::Until(
      [since, wait] { return engine::Time::timeAsDouble() - since >= static_cast<double>(wait); });
  co_await due;
  co_await PlayAfter(index, loop, 0.0f);
}

void AudioLoader::LoadClipAndPlay(int32_t index) {
  if (engine::AudioClip* clip = ClipAt(index)) {
    // Replaces what was scheduled before: delayed and queued plays end here, and so does a
    // one-shot's Completion routine, whose delegate then does not run. Requests parked in
    // waitingPlays_ are not routines and stay.
    StopAllRoutines();
    engine::AudioSource* source = audioSource.get();
    if (source == nullptr) return;
    if (delay == 0.0f) {
      source->loop(false);
      source->PlayOneShot(clip);
    } else {
      const float wait = delay;
      // Cleared once copied, so the delay serves this request alone.
      delay = 0.0f;
      StartRoutine(PlayAfter(index, false, wait));
    }
    return;
  }
  const double since = engine::Time::timeAsDouble();
  // The delay is read when the clip arrives, so a value set after the request still applies to it.
  waitingPlays_.push_back([this, index, since] {
    engine::AudioClip* clip = ClipAt(index);
    if (clip == nullptr) return false;
    StopAllRoutines();
    if (delay == 0.0f) {
      if (auto* source = audioSource.get()) {
        source->loop(false);
        source->PlayOneShot(clip);
      }
    } else {
      StartRoutine(PlayWhenTime(index, false, since, true));
    }
    return true;
  });
}

// Leaves running routines alone, unlike LoadClipAndPlay. A loop goes through PlayAfter even
// without a delay, because it plays as the source's own clip and not as a one-shot.
void AudioLoader::LoadClipAndLoop(int32_t index) {
  if (ClipAt(index) != nullptr) {
    const float wait = delay;
    delay = 0.0f;
    StartRoutine(PlayAfter(index, true, wait));
    return;
  }
  const double since = engine::Time::timeAsDouble();
  waitingPlays_.push_back([this, index, since] {
    if (ClipAt(index) == nullptr) return false;
    if (delay == 0.0f) {
      StartRoutine(PlayAfter(index, true, 0.0f));
    } else {
      StartRoutine(PlayWhenTime(index, true, since, true));
    }
    return true;
  });
}

// A clip that failed to load is skipped after the waits. The delay is read only then, so a value
// set while waiting counts.
engine::Routine AudioLoader::QueuePlay(int32_t index, bool loop) {
  auto loaded = engine::Wait::Until([this] { return !loading; });
  co_await loaded;
  auto silent = engine::Wait::Until([this] { return SourceSilent(); });
  co_await silent;
  if (ClipAt(index) == nullptr) co_return;
  co_await PlayAfter(index, loop, delay);
}

void AudioLoader::LoadClipAndQueuePlay(int32_t index) {
  StartRoutine(QueuePlay(index, false));
}
void AudioLoader::LoadClipAndQueueLoop(int32_t index) {
  StartRoutine(QueuePlay(index, true));
}

engine::Routine AudioLoader::Completion(engine::Delegate<> onFinished) {
  auto loaded = engine::Wait::Until([this] { return !loading; });
  co_await loaded;
  auto silent = engine::Wait::Until([this] { return SourceSilent(); });
  co_await silent;
  // The delegate runs before the path is cleared, so IsPlaying still recognizes the location
  // inside it.
  onFinished();
  currentPlayingUrl = std::string();
}

void AudioLoader::LoadClipAndPlayOneShot(const std::string& location,
                                         engine::Delegate<> onFinished) {
  GetAudioClip(location, engine::Delegate<engine::AudioClip*>(
                             this, [this, location, onFinished](engine::AudioClip* clip) {
                               // The path is recorded when the clip arrives, so Stop(url) and
                               // IsPlaying(url) do not know it while the download runs.
                               currentPlayingUrl = location;
                               PlayOneShot(clip, onFinished);
                             }));
}

void AudioLoader::PlayOneShot(engine::AudioClip* clip, engine::Delegate<> onFinished) {
  engine::AudioSource* source = audioSource.get();
  if (source != nullptr) {
    source->loop(false);
    source->PlayOneShot(clip);
  }
  // Started even without a source, so onFinished still runs once loading has ended.
  StartRoutine(Completion(std::move(onFinished)));
}

void AudioLoader::Stop() {
  if (auto* source = audioSource.get()) source->Stop();
}

// Matches the path given to LoadClipAndPlayOneShot, not the full URL. Clips started by index do
// not set it.
void AudioLoader::Stop(const std::string& url) {
  if (currentPlayingUrl && *currentPlayingUrl == url) Stop();
}

bool AudioLoader::IsPlaying(const std::string& url) const {
  return currentPlayingUrl && *currentPlayingUrl == url;
}

// Muting also stops playback; unmuting clears the flag but does not resume the clip.
void AudioLoader::Mute(bool flag) {
  engine::AudioSource* source = audioSource.get();
  if (source == nullptr) return;
  source->mute = flag;
  if (flag) Stop();
}

}  // namespace Quorvanta::WebPlatform
