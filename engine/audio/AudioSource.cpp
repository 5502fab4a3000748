/*
 * Works out what a source is playing from clock times alone; nothing is advanced per frame. The
 * position is derived on demand from offset_ (where in the clip), startAt_ (when it was there) and
 * pitch, and while paused from pausedAt_. Methods that move the position or resume playing rewrite
 * that anchor, and isPlaying and time read it back through MainPlaying and Elapsed. One-shots keep
 * their own start times beside the main clip.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/PerWorld.h"
#include "engine/runtime/Time.h"

namespace engine {

namespace {
// Clock times are sums of frame times; a clip that ends on a frame boundary counts as
// ended in that frame despite the rounding of the sum.
constexpr double kEndTolerance = 1e-6;
}  // namespace

double AudioSource::Now() const {
  return Time::unscaledTimeAsDouble();
}

void AudioSource::clip(AudioClip* value) {
  if (value == clip_.get()) return;
  playing_ = paused_ = false;
  clip_ = Ref<AudioClip>(value);
}

void AudioSource::loop(bool value) {
  if (value == loop_) return;
  // Keep the position: fold it into the clip before the rule changes.
  if (playing_ && !paused_) {
    // The position must be taken before loop_ changes, because time() wraps only while looping.
    // With a 2 s clip looping for 5 s it gives 1 s, so turning looping off plays the last second
    // instead of finding the clip long over. The max keeps a delayed start that still lies ahead.
    const double now = Now();
    if (MainPlaying(now)) {
      offset_ = time();
      startAt_ = std::max(now, startAt_);
    }
  }
  loop_ = value;
}

double AudioSource::Elapsed(double now) const {
  if (paused_) return pausedAt_;
  if (now < startAt_) return offset_;
  // With offset_ 1, startAt_ 10 and pitch 1.5, the position at clock time 12 is 1 + 2 * 1.5 = 4 s.
  // A negative pitch counts as 0 and holds the position.
  return offset_ + (now - startAt_) * std::max(pitch, 0.0f);
}

bool AudioSource::MainPlaying(double now) const {
  if (!playing_) return false;
  const AudioClip* c = clip_.get();
  if (c == nullptr) return false;
  if (paused_) return false;
  if (now < startAt_) return true;  // a delayed start counts as playing
  if (loop_) return c->length() > 0.0f;
  return Elapsed(now) < static_cast<double>(c->length()) - kEndTolerance;
}

void AudioSource::Play() {
  if (clip_.get() == nullptr) return;
  if (!isActiveAndEnabled()) {
    Log::WarningFormat("AudioSource {0}: a disabled source cannot play", name());
    return;
  }
  playing_ = true;
  paused_ = false;
  startAt_ = Now();
  offset_ = 0.0;
}

void AudioSource::PlayDelayed(float delay) {
  Play();
  // Play has set the start to now; only that time moves. Until it comes, Elapsed stays at offset_,
  // which is 0.
  if (playing_) startAt_ = Now() + std::max(delay, 0.0f);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
  if (oneShot == nullptr || !isActiveAndEnabled()) return;
  oneShots_.push_back({Ref<AudioClip>(oneShot), volumeScale, Now()});
}

void AudioSource::Stop() {
  playing_ = paused_ = false;
  offset_ = 0.0;
  for (auto& s : oneShots_)
    s.stopped = true;  // one-shots end too
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  // Read before paused_ is set, since Elapsed returns pausedAt_ once it is.
  pausedAt_ = Elapsed(Now());
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  offset_ = pausedAt_;
  startAt_ = Now();
}

bool AudioSource::isPlaying() const {
  const double now = Now();
  if (MainPlaying(now)) return true;
  for (const auto& s : oneShots_) {
    const AudioClip* c = s.clip.get();
    // Pitch shortens or stretches a one-shot: a 2 s clip at pitch 2 sounds for 1 s. The lower
    // bound avoids dividing by zero or a negative pitch.
    if (!s.stopped && c != nullptr &&
        now - s.start < static_cast<double>(c->length()) / std::max(pitch, 1e-6f) - kEndTolerance) {
      return true;
    }
  }
  return false;
}

float AudioSource::time() const {
  const AudioClip* c = clip_.get();
  if (c == nullptr || !playing_) return 0.0f;
  const double length = c->length();
  double t = Elapsed(Now());
  if (loop_ && length > 0.0) t = std::fmod(t, length);
  return static_cast<float>(std::min(t, length));
}

void AudioSource::time(float seconds) {
  const AudioClip* c = clip_.get();
  // Without a clip the range shrinks to 0, so the position can only be 0.
  const double t = std::clamp(static_cast<double>(seconds), 0.0,
                              c != nullptr ? static_cast<double>(c->length()) : 0.0);
  if (paused_) {
    pausedAt_ = t;
  } else {
    offset_ = t;
    startAt_ = std::max(Now(), startAt_);
  }
}

int AudioSource::timeSamples() const {
  const AudioClip* c = clip_.get();
  if (c == nullptr) return 0;
  return static_cast<int>(std::floor(static_cast<double>(time()) * c->frequency()));
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

namespace {
struct ListenerState {
  float volume = 1.0f;
};
ListenerState& Listener() {
  static PerWorld<ListenerState> state;
  return state.Get();
}
}  // namespace

float AudioListener::volume() {
  return Listener().volume;
}
void AudioListener::volume(float value) {
  Listener().volume = std::clamp(value, 0.0f, 1.0f);
}

}  // namespace engine

namespace engine {

AudioSource* AudioSource::PlayClipAtPoint(AudioClip* clip, const Vector3& position, float volume) {
  if (clip == nullptr) return nullptr;
  SceneObject* object = SceneObject::Create("One shot audio");
  object->transform()->position(position);
  auto* source = object->AddComponent<AudioSource>();
  source->spatialBlend = 1.0f;
  source->volume = volume;
  source->PlayOneShot(clip, 1.0f);
  // The source has the default pitch of 1, so the clip's length is also its sounding time.
  Object::Destroy(object, clip->length());
  return source;
}

}  // namespace engine
