/*
 * Runs tweens on the shared TweenManager through whole player frames and checks in which frame
 * they step, end or are dropped. The fixture resets the engine before and after each test, so
 * frame numbers count from 1 and no tween carries over. Where the starting frame matters, a
 * Starter component starts the tween from its own Update and records the frame and value of its
 * steps. Its settings must be in place before that frame runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

class TweenFrameLoop : public testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
};

// Starts a tween in its Update of a chosen frame and notes the frames of its steps.
class Starter : public Behaviour {
 public:
  int32_t startFrame = 3;
  TweenSpec<float> spec;
  int32_t id = 0;
  std::vector<int32_t> stepFrames;
  std::vector<float> values;
  // Stays 0 until the tween completes. Frames count from 1, so 0 cannot be mistaken for a real
  // frame.
  int32_t completedFrame = 0;

  void Update() override {
    if (Time::frameCount() != startFrame) return;
    // The callbacks are set here, replacing whatever the test put into spec, and they capture
    // this, so the component has to be alive whenever they run.
    spec.onUpdate = [this](float v) {
      stepFrames.push_back(Time::frameCount());
      values.push_back(v);
    };
    spec.onComplete = [this] { completedFrame = Time::frameCount(); };
    spec.owner = sceneObject();
    id = TweenManager::Instance().Start(spec);
  }
};

TEST_F(TweenFrameLoop, ADelayedTweenEndsOnTheFrameItsTimeIsUp) {
  auto* starter = SceneObject::Create("Starter")->AddComponent<Starter>();
  starter->spec.from = 0.0f;
  starter->spec.to = 1.0f;
  starter->spec.delay = 0.5f;
  starter->spec.duration = 0.5f;
  Player::Run(100);
  // Started in frame 3 at 60 frames a second: first step when the delay is over (frame
  // 33), last step and completion one second after the start (frame 63).
  ASSERT_FALSE(starter->stepFrames.empty());
  EXPECT_EQ(starter->stepFrames.front(), 33);
  EXPECT_EQ(starter->values.front(), 0.0f);
  EXPECT_EQ(starter->stepFrames.back(), 63);
  EXPECT_EQ(starter->values.back(), 1.0f);
  EXPECT_EQ(starter->completedFrame, 63);
  // Frames 33 to 63 inclusive make 31 steps, because both the start value and the end value are
  // delivered.
  EXPECT_EQ(starter->stepFrames.size(), 31u);
}

TEST_F(TweenFrameLoop, ATimeScaleOfZeroHoldsScaledTweensOnly) {
  auto* scaled = SceneObject::Create("Scaled")->AddComponent<Starter>();
  auto* unscaled = SceneObject::Create("Unscaled")->AddComponent<Starter>();
  for (Starter* s : {scaled, unscaled}) {
    s->startFrame = 1;
    s->spec.duration = 0.5f;
    s->spec.to = 1.0f;
  }
  unscaled->spec.unscaledTime = true;
  Player::Frame();
  Time::timeScale(0.0f);
  Player::Run(60);
  // Started in frame 1, and 0.5 s is 30 frames, so it ends in frame 31 although scaled time stands
  // still.
  EXPECT_EQ(unscaled->completedFrame, 31);
  EXPECT_EQ(scaled->completedFrame, 0);
  EXPECT_EQ(scaled->values.back(), 0.0f);
  EXPECT_TRUE(TweenManager::Instance().IsTweening(scaled->id));
  Time::timeScale(1.0f);
  Player::Run(30);
  // The held frames end with frame 61 and the scaled tween still has its full 30 frames to go: 61
  // + 30 = 91.
  EXPECT_EQ(scaled->completedFrame, 91);
}

TEST_F(TweenFrameLoop, ATweenOfADestroyedObjectEndsQuietly) {
  auto* starter = SceneObject::Create("Door")->AddComponent<Starter>();
  starter->startFrame = 1;
  starter->spec.duration = 1.0f;
  int completions = 0;
  Player::Frame();
  // Read before the destroy, because the component goes with its object.
  const int32_t id = starter->id;
  SceneObject* door = starter->sceneObject();
  ASSERT_TRUE(TweenManager::Instance().IsTweening(id));
  EXPECT_TRUE(TweenManager::Instance().HasTweens(door));

  TweenSpec<float> other;
  other.owner = door;
  other.onComplete = [&] { ++completions; };
  TweenManager::Instance().Start(other);

  Object::DestroyImmediate(door);
  EXPECT_FALSE(TweenManager::Instance().IsTweening(id));
  // 90 frames are 1.5 s, longer than the first tween's 1 s, so a tween left alive would have had
  // time to run out.
  Player::Run(90);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(TweenManager::Instance().ActiveIds().empty());
}

TEST_F(TweenFrameLoop, EndingAllTweensOfAnOwner) {
  SceneObject* panel = SceneObject::Create("Panel");
  SceneObject* other = SceneObject::Create("Other");
  int completions = 0;
  for (SceneObject* owner : {panel, panel, other}) {
    TweenSpec<float> spec;
    spec.owner = owner;
    spec.onComplete = [&] { ++completions; };
    TweenManager::Instance().Start(spec);
  }
  EXPECT_EQ(TweenManager::Instance().EndAll(panel, /*complete=*/true), 2);
  EXPECT_EQ(completions, 2);
  EXPECT_FALSE(TweenManager::Instance().HasTweens(panel));
  EXPECT_TRUE(TweenManager::Instance().HasTweens(other));
  // Paused, it outlasts the 120 frames, and the count stays at the two completions that EndAll
  // caused.
  TweenManager::Instance().SetPaused(other, true);
  Player::Run(120);
  EXPECT_TRUE(TweenManager::Instance().HasTweens(other));
  EXPECT_EQ(completions, 2);
}

TEST_F(TweenFrameLoop, ANewWorldStartsWithoutTweens) {
  TweenManager::Instance().Start(TweenSpec<float>{});
  ASSERT_EQ(TweenManager::Instance().count(), 1u);
  Engine::Reset();
  EXPECT_EQ(TweenManager::Instance().count(), 0u);
}

}  // namespace
}  // namespace engine
