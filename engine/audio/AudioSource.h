#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

// Plays clips on the engine clock (unscaled time: pausing the game's time scale does not
// stop sound). `isPlaying` holds from Play until the clip has run out (never while
// looping) and while a one-shot still sounds; `time` is the position in the clip.
// Disabling the source stops it.
// volume, pitch and mute are settings for the mixer; pitch scales how fast time runs.
class AudioSource final : public Behaviour {
 public:
  QV_CLONEABLE(AudioSource)

  AudioClip* clip() const { return clip_.get(); }
  // Changing the clip stops the one playing.
  void clip(AudioClip* value);

  float volume = 1.0f;
  float pitch = 1.0f;
  bool mute = false;
  bool playOnAwake = true;
  float spatialBlend = 0.0f;
  bool loop() const { return loop_; }
  void loop(bool value);

  void Play();
  // Starts after `delay` seconds; it counts as playing while it waits.
  void PlayDelayed(float delay);
  // Plays `clip` once over whatever plays; it does not become the source's clip.
  void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
  // Plays `clip` once at a world position from a new object "One shot audio", which is
  // destroyed when the clip ends. Null for no clip.
  static AudioSource* PlayClipAtPoint(AudioClip* clip, const Vector3& position,
                                      float volume = 1.0f);
  void Stop();
  void Pause();
  void UnPause();

  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  float time() const;
  void time(float seconds);
  int timeSamples() const;

  // The one-shots asked so far (tests read them).
  struct OneShot {
    Ref<AudioClip> clip;
    float volumeScale;
    double start;
    bool stopped = false;
  };
  const std::vector<OneShot>& oneShots() const { return oneShots_; }

  // Plays when enabled with playOnAwake set.
  void OnEnable() override;
  void OnDisable() override;

 private:
  double Now() const;
  // Seconds of the clip played at time `now`, before wrapping.
  double Elapsed(double now) const;
  bool MainPlaying(double now) const;

  Ref<AudioClip> clip_;
  bool loop_ = false;
  bool playing_ = false;
  bool paused_ = false;
  double startAt_ = 0.0;   // clock time at which the clip position was offset_
  double offset_ = 0.0;    // clip position at startAt_
  double pausedAt_ = 0.0;  // clip position (unwrapped) when paused
  std::vector<OneShot> oneShots_;
};

// Where sound is heard; its master volume (0..1) scales every source. The volume
// starts at 1 in every new world.
class AudioListener final : public Behaviour {
 public:
  QV_CLONEABLE(AudioListener)

  static float volume();
  static void volume(float value);
};

}  // namespace engine
