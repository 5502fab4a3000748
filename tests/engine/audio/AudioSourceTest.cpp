/*
 * Drives an AudioSource through the engine's frame loop and checks its clock, playing state and
 * one-shots without listening to any output. Player::Run(n) advances n frames of 1/60 s, and the
 * expected positions follow from that count. Most run lengths are chosen to land clearly before or
 * after the end of a clip. Later tests cover the listener's volume, decoding a clip from bytes and
 * the temporary source made for a sound at a point.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"

namespace engine {
namespace {

// Gives the tests a fresh world holding one speaker and one clip. The reset has to come first in
// SetUp, because the clip and the source belong to the world made by it.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    // 0.5 s of silence at 1000 Hz: 30 frames of 1/60 s.
    clip_ = AudioClip::Create("half-second", 500, 1, 1000);
    source_ = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
  }
  void TearDown() override { Engine::Reset(); }

  AudioClip* clip_ = nullptr;
  AudioSource* source_ = nullptr;
};

TEST_F(AudioSourceTest, PlayRunsForTheClipsLengthOnTheEngineClock) {
  source_->clip(clip_);
  EXPECT_FALSE(source_->isPlaying());
  source_->Play();
  EXPECT_TRUE(source_->isPlaying());
  // 15 frames are 15/60 = 0.25 s, which at 1000 Hz is sample 250. The next 15 reach 0.5 s, the
  // clip's whole length, and playback ends by itself.
  Player::Run(15);
  EXPECT_NEAR(source_->time(), 0.25f, 1e-4f);
  EXPECT_EQ(source_->timeSamples(), 250);
  EXPECT_TRUE(source_->isPlaying());
  Player::Run(15);
  EXPECT_FALSE(source_->isPlaying());

  // Game time scale does not stop sound.
  Time::timeScale(0.0f);
  source_->Play();
  // 6 frames still move the sound by 0.1 s although game time stands still.
  Player::Run(6);
  EXPECT_NEAR(source_->time(), 0.1f, 1e-4f);
  Time::timeScale(1.0f);
}

TEST_F(AudioSourceTest, LoopingNeverEndsAndTimeWraps) {
  source_->clip(clip_);
  source_->loop(true);
  source_->Play();
  Player::Run(45);  // 0.75 s
  EXPECT_TRUE(source_->isPlaying());
  // 0.75 s played less one full pass of 0.5 s leaves 0.25 s.
  EXPECT_NEAR(source_->time(), 0.25f, 1e-4f);
  // The total played is already longer than the clip, so clearing the loop must count from the
  // current pass and neither end the sound at once nor move its position.
  source_->loop(false);  // plays out the current pass
  EXPECT_NEAR(source_->time(), 0.25f, 1e-4f);
  // 14 frames bring the pass to 0.25 + 0.233 = 0.483 s, just short of the end, and 2 more bring it
  // to 0.517 s. Splitting at 14 and 16 avoids testing on the exact boundary at 15.
  Player::Run(14);
  EXPECT_TRUE(source_->isPlaying());
  Player::Run(2);
  EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioSourceTest, DelayedPlayCountsAsPlayingAndStartsLater) {
  source_->clip(clip_);
  source_->PlayDelayed(0.5f);
  // Halfway through the delay the source already counts as playing, but its position stays at
  // zero.
  Player::Run(15);
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_FLOAT_EQ(source_->time(), 0.0f);
  Player::Run(30);  // 0.75 s: 0.25 s into the clip
  EXPECT_NEAR(source_->time(), 0.25f, 1e-4f);
  // 61 frames in all are 1.017 s, just past the 0.5 s delay plus the 0.5 s clip.
  Player::Run(16);
  EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndStopEndsEverything) {
  source_->clip(clip_);
  source_->Play();
  Player::Run(12);
  source_->Pause();
  EXPECT_TRUE(source_->isPaused());
  EXPECT_FALSE(source_->isPlaying());
  // A full second, twice the clip's length, passes while paused, and the position must stay at the
  // 12/60 = 0.2 s reached before.
  Player::Run(60);
  EXPECT_NEAR(source_->time(), 0.2f, 1e-4f);
  source_->UnPause();
  Player::Run(6);
  EXPECT_NEAR(source_->time(), 0.3f, 1e-4f);
  // With a one-shot sounding too, isPlaying turns false only if Stop ends both it and the clip.
  source_->PlayOneShot(clip_);
  source_->Stop();
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_FLOAT_EQ(source_->time(), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsSoundOverTheClipWithoutReplacingIt) {
  AudioClip* click = AudioClip::Create("click", 100, 1, 1000);  // 0.1 s
  source_->clip(clip_);
  source_->PlayOneShot(click, 0.5f);
  EXPECT_EQ(source_->clip(), clip_);
  // Play was never called for the assigned clip, so the one-shot alone makes the source count as
  // playing.
  EXPECT_TRUE(source_->isPlaying());
  ASSERT_EQ(source_->oneShots().size(), 1u);
  EXPECT_FLOAT_EQ(source_->oneShots()[0].volumeScale, 0.5f);
  // 7 frames are 0.117 s, just past the click's 0.1 s.
  Player::Run(7);
  EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioSourceTest, DisablingStopsAndPlayOnAwakePlaysWhenEnabled) {
  source_->clip(clip_);
  source_->Play();
  source_->enabled(false);
  EXPECT_FALSE(source_->isPlaying());
  source_->playOnAwake = true;
  source_->enabled(true);
  EXPECT_TRUE(source_->isPlaying());
  // The source is playing here. Deactivating its object stops it, and with playOnAwake off,
  // activating the object again does not bring the sound back.
  source_->playOnAwake = false;
  source_->sceneObject()->SetActive(false);
  source_->sceneObject()->SetActive(true);
  EXPECT_FALSE(source_->isPlaying());
  source_->enabled(false);
  LogCapture log;
  // Play on a disabled source is refused with a single warning and does not wait for the source to
  // be enabled.
  source_->Play();
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(log.Count(LogLevel::Warning, "cannot play"), 1u);
}

TEST_F(AudioSourceTest, ListenerVolumeIsClampedAndStartsAtOneInANewWorld) {
  AudioListener::volume(0.25f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
  AudioListener::volume(3.0f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  // Zero differs from the default, so reading one afterwards proves that the reset restored the
  // volume.
  AudioListener::volume(0.0f);
  Engine::Reset();
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(AudioSourceTest, ClipsDecodeFromFileBytesAndGiveTheirSamples) {
  std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/media/tone.wav", std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  AudioClip* tone = AudioClip::Decode(bytes, AudioType::Wav, "tone");
  ASSERT_NE(tone, nullptr);
  EXPECT_EQ(tone->name(), "tone");
  EXPECT_EQ(tone->samples(), 2205);
  EXPECT_FLOAT_EQ(tone->length(), 0.1f);
  std::vector<float> window(10);
  // 10 samples from 2195 end exactly at 2205. Starting one later would need sample 2206, and the
  // read is refused rather than shortened.
  EXPECT_TRUE(tone->GetData(window, 2195));
  EXPECT_FALSE(tone->GetData(window, 2196));
  std::string error;
  EXPECT_EQ(AudioClip::Decode(std::vector<std::uint8_t>(64, 1), AudioType::Wav, "x", &error),
            nullptr);
  EXPECT_FALSE(error.empty());
}

TEST_F(AudioSourceTest, AClipPlayedAtAPointSoundsThereAndCleansUp) {
  EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, {1, 2, 3}), nullptr);
  AudioSource* shot = AudioSource::PlayClipAtPoint(clip_, {1, 2, 3}, 0.5f);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->sceneObject()->name(), "One shot audio");
  EXPECT_EQ(shot->transform()->position(), (Vector3{1, 2, 3}));
  EXPECT_EQ(shot->spatialBlend, 1.0f);
  EXPECT_EQ(shot->volume, 0.5f);
  ASSERT_EQ(shot->oneShots().size(), 1u);
  EXPECT_TRUE(shot->isPlaying());
  // 40 frames are 0.667 s, past the 0.5 s clip. The temporary object is destroyed by then, so shot
  // must not be used any more and the check looks the object up by name.
  Player::Run(40);
  EXPECT_EQ(SceneObject::Find("One shot audio"), nullptr) << "gone once the clip ended";
}

}  // namespace
}  // namespace engine
