/*
 * Drives TweenManager objects of its own, without the engine's frame loop, by passing time steps
 * to Tick or by supplying a clock. Most tests build a tween with Probe, whose callbacks record the
 * values delivered and the number of starts and completions, then advance time and compare the
 * record with the expected progress. Together they pin down timing, ending, value types, easing,
 * looping, pausing and what callbacks may do to the manager while it is stepping.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenType.h"

namespace engine {
namespace {

// The float nearest to 1/60 lies slightly above it, so sixty of these steps, summed without
// further rounding, come to just over one second and not just under.
constexpr float kFrame = 1.0f / 60.0f;

// A float tween that records every value it is given and how often it completed.
struct Probe {
  std::vector<float> values;
  int completed = 0;
  int started = 0;

  TweenSpec<float> Spec(float from, float to, float duration, float delay = 0.0f) {
    TweenSpec<float> spec;
    spec.from = from;
    spec.to = to;
    spec.duration = duration;
    spec.delay = delay;
    // The callbacks keep the probe's address, so the probe has to stay in place while its tween
    // can still run. A test that replaces one of them must do the recording itself.
    spec.onUpdate = [this](float v) { values.push_back(v); };
    spec.onStart = [this] { ++started; };
    spec.onComplete = [this] { ++completed; };
    return spec;
  }
  // Gives -1 when nothing was delivered. The tweens built from probes here stay at zero or above,
  // so -1 cannot be a real value.
  float last() const { return values.empty() ? -1.0f : values.back(); }
};

TEST(TweenTiming, ADelayedTweenStartsAndEndsOnTheRightFrames) {
  TweenManager tweens;
  Probe probe;
  const int32_t id = tweens.Start(probe.Spec(2.0f, 4.0f, 0.5f, 0.5f));
  // Frame k advances the clock to k/60 s: the delay is over at frame 30, the tween at 60.
  const struct {
    int frame;
    // Steps delivered so far: none through frame 29, then one a frame from 30 to 60, which makes
    // frame - 29. At frame 45 that is 16 steps, with 15 of 30 frames run, so the value is 2 + 2 *
    // 0.5 = 3. At frame 59 it is 2 + 2 * 29/30 = 3.9333.
    size_t updates;
    float value;
    int completed;
  } checkpoints[] = {
      {29, 0, -1.0f, 0},       {30, 1, 2.0f, 0},  {45, 16, 3.0f, 0},
      {59, 30, 3.9333334f, 0}, {60, 31, 4.0f, 1}, {61, 31, 4.0f, 1},
  };
  int frame = 0;
  for (const auto& c : checkpoints) {
    // The frame count carries over from one checkpoint to the next, so the checkpoints must be in
    // ascending order.
    while (frame < c.frame) {
      tweens.Tick(kFrame, kFrame);
      ++frame;
    }
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    EXPECT_EQ(probe.values.size(), c.updates);
    EXPECT_NEAR(probe.last(), c.value, 1e-4);
    EXPECT_EQ(probe.completed, c.completed);
    EXPECT_EQ(tweens.IsTweening(id), c.completed == 0);
  }
  EXPECT_EQ(probe.started, 1);
  EXPECT_EQ(probe.last(), 4.0f);  // exactly the end value
}

TEST(TweenTiming, ATweenWithoutDelayShowsItsStartValueBeforeTheClockMoves) {
  TweenManager tweens;
  Probe probe;
  tweens.Start(probe.Spec(1.0f, 0.0f, 0.2f));
  // Nothing has advanced the clock, so this step is taken at time zero and delivers the start
  // value.
  tweens.Update();
  ASSERT_EQ(probe.values.size(), 1u);
  EXPECT_EQ(probe.values[0], 1.0f);
  EXPECT_EQ(probe.started, 1);
}

TEST(TweenTiming, ZeroDurationEndsAtTheFirstStep) {
  TweenManager tweens;
  Probe probe;
  const int32_t id = tweens.Start(probe.Spec(0.0f, 9.0f, 0.0f));
  // Start does not step the tween. Even with no duration it stays active until the next update,
  // which delivers the end value alone, without the start value first.
  EXPECT_TRUE(tweens.IsTweening(id));
  tweens.Update();
  EXPECT_EQ(probe.values, std::vector<float>{9.0f});
  EXPECT_EQ(probe.completed, 1);
  EXPECT_FALSE(tweens.IsTweening(id));
}

TEST(TweenTiming, UnscaledTweensRunWhileTheTimeScaleIsZero) {
  TweenManager tweens;
  Probe scaled;
  Probe unscaled;
  tweens.Start(scaled.Spec(0.0f, 1.0f, 1.0f));
  TweenSpec<float> spec = unscaled.Spec(0.0f, 1.0f, 1.0f);
  spec.unscaledTime = true;
  tweens.Start(spec);

  // Tick takes the scaled step first and the unscaled step second. Sixty frames complete the 1 s
  // unscaled tween while the scaled one stays at its start value.
  for (int i = 0; i < 60; ++i)
    tweens.Tick(0.0f, kFrame);  // time scale 0
  EXPECT_EQ(unscaled.completed, 1);
  EXPECT_EQ(unscaled.last(), 1.0f);
  EXPECT_EQ(scaled.completed, 0);
  EXPECT_EQ(scaled.last(), 0.0f);

  // Nothing of the held second is caught up: 30 frames bring the scaled tween to 0.5, as if it had
  // only just begun.
  for (int i = 0; i < 30; ++i)
    tweens.Tick(kFrame, kFrame);  // time scale 1 again
  EXPECT_NEAR(scaled.last(), 0.5f, 1e-4);
  EXPECT_EQ(scaled.completed, 0);
}

TEST(TweenEnding, EndingByIdWithAndWithoutCompletion) {
  TweenManager tweens;
  Probe quiet;
  Probe completed;
  const int32_t a = tweens.Start(quiet.Spec(0.0f, 10.0f, 1.0f));
  const int32_t b = tweens.Start(completed.Spec(0.0f, 10.0f, 1.0f));
  for (int i = 0; i < 30; ++i)
    tweens.Tick(kFrame, kFrame);
  ASSERT_NEAR(quiet.last(), 5.0f, 1e-3);

  EXPECT_TRUE(tweens.End(a));
  // With complete set, End delivers the end value and runs onComplete. Without it, the tween just
  // stops at the value it last delivered, here about 5 after half of its second.
  EXPECT_TRUE(tweens.End(b, /*complete=*/true));
  EXPECT_EQ(quiet.completed, 0);
  EXPECT_NEAR(quiet.last(), 5.0f, 1e-3);  // stays where it was
  EXPECT_EQ(completed.completed, 1);
  EXPECT_EQ(completed.last(), 10.0f);  // jumps to its end value
  EXPECT_FALSE(tweens.IsTweening(a));
  EXPECT_FALSE(tweens.IsTweening(b));
  EXPECT_FALSE(tweens.End(a, true));  // already ended: nothing runs again

  // Another second of ticks would carry both tweens past their ends if either were still being
  // stepped, so unchanged counts show that they are gone.
  const size_t quietSteps = quiet.values.size();
  const size_t completedSteps = completed.values.size();
  for (int i = 0; i < 60; ++i)
    tweens.Tick(kFrame, kFrame);
  EXPECT_EQ(quiet.values.size(), quietSteps);
  EXPECT_EQ(completed.values.size(), completedSteps);
  EXPECT_EQ(completed.completed, 1);
}

TEST(TweenEnding, CompletingATweenStillInItsDelayStartsItFirst) {
  TweenManager tweens;
  Probe probe;
  TweenSpec<float> spec = probe.Spec(0.0f, 3.0f, 1.0f, 5.0f);
  float current = 7.0f;
  spec.fromCurrent = [&] { return current; };
  const int32_t id = tweens.Start(spec);
  tweens.Tick(kFrame, kFrame);
  EXPECT_EQ(probe.started, 0);
  EXPECT_TRUE(tweens.End(id, true));
  EXPECT_EQ(probe.started, 1);
  // The start callback runs, but neither the getter's 7 nor the spec's 0 is delivered as a value:
  // the end value is the single update.
  EXPECT_EQ(probe.values, std::vector<float>{3.0f});
  EXPECT_EQ(probe.completed, 1);
}

TEST(TweenEnding, UnknownIdsAreRefused) {
  TweenManager tweens;
  // Neither 0 nor a negative number is ever an id, so a variable initialised to 0 can stand for no
  // tween.
  EXPECT_FALSE(tweens.IsTweening(0));
  EXPECT_FALSE(tweens.IsTweening(-1));
  EXPECT_FALSE(tweens.End(12345));
  EXPECT_FALSE(tweens.SetPaused(12345, true));
}

TEST(TweenValues, TheStartIsReadFromTheGetterWhenTheDelayEnds) {
  TweenManager tweens;
  Probe probe;
  float current = 1.0f;
  TweenSpec<float> spec = probe.Spec(0.0f, 3.0f, 1.0f, 0.5f);
  // The getter takes precedence over the from value of 0 in the spec.
  spec.fromCurrent = [&] { return current; };
  tweens.Start(spec);
  for (int i = 0; i < 10; ++i)
    tweens.Tick(kFrame, kFrame);
  current = 2.0f;  // changed during the delay
  // These 20 frames and the 10 before them make up the 0.5 s delay. The getter is read at its end,
  // so the first value is the changed 2 and not the 1 that held when the tween was started.
  for (int i = 0; i < 20; ++i)
    tweens.Tick(kFrame, kFrame);
  ASSERT_FALSE(probe.values.empty());
  EXPECT_EQ(probe.values.front(), 2.0f);
  for (int i = 0; i < 30; ++i)
    tweens.Tick(kFrame, kFrame);
  // Half of the 1 s duration has run: 2 + (3 - 2) * 0.5 = 2.5.
  EXPECT_NEAR(probe.last(), 2.5f, 1e-4);
}

TEST(TweenValues, VectorColourAndRotationTweensInterpolateTheirType) {
  TweenManager tweens;
  // These specs leave duration and easing at their defaults. One tick of 0.5 s has to land
  // halfway, so the checks also depend on a default duration of 1 s and a linear default easing.
  Vector3 position;
  Color colour;
  Quaternion rotation;
  Vector2 size;
  Vector4 v4;
  tweens.Start(TweenSpec<Vector3>{
      .from = {0, 0, 0}, .to = {2, 4, -6}, .onUpdate = [&](Vector3 v) { position = v; }});
  tweens.Start(TweenSpec<Color>{.from = Color(0, 0, 0, 0),
                                .to = Color(1, 0.5f, 0, 1),
                                .onUpdate = [&](Color c) { colour = c; }});
  tweens.Start(TweenSpec<Quaternion>{.from = Quaternion::identity,
                                     .to = Quaternion::Euler(0, 90, 0),
                                     .onUpdate = [&](Quaternion q) { rotation = q; }});
  tweens.Start(TweenSpec<Vector2>{
      .from = {10, 10}, .to = {20, 0}, .onUpdate = [&](Vector2 v) { size = v; }});
  tweens.Start(TweenSpec<Vector4>{
      .from = {0, 0, 0, 0}, .to = {4, 4, 4, 4}, .onUpdate = [&](Vector4 v) { v4 = v; }});
  tweens.Tick(0.5f, 0.5f);
  EXPECT_EQ(position, Vector3(1, 2, -3));
  EXPECT_NEAR(colour.r, 0.5f, 1e-6);
  EXPECT_NEAR(colour.g, 0.25f, 1e-6);
  EXPECT_NEAR(colour.a, 0.5f, 1e-6);
  EXPECT_NEAR(Quaternion::Angle(rotation, Quaternion::Euler(0, 45, 0)), 0.0f, 0.05f);
  EXPECT_EQ(size, Vector2(15, 5));
  EXPECT_EQ(v4, Vector4(2, 2, 2, 2));
}

TEST(TweenValues, TheEasingShapesTheSteps) {
  TweenManager tweens;
  Probe probe;
  TweenSpec<float> spec = probe.Spec(0.0f, 100.0f, 1.0f);
  spec.ease = Tween::ToEase(Tween::TweenType::EaseOutQuint);
  tweens.Start(spec);
  tweens.Tick(0.5f, 0.5f);
  // Quintic ease-out at half time is 1 - (1 - 0.5)^5 = 0.96875, which is 96.875 of 100.
  EXPECT_NEAR(probe.last(), 96.875f, 1e-3);
}

TEST(TweenValues, LoopingTweensRepeatAndNeverComplete) {
  TweenManager tweens;
  Probe loop;
  Probe pingPong;
  TweenSpec<float> a = loop.Spec(0.0f, 1.0f, 1.0f);
  a.loop = LoopType::loop;
  TweenSpec<float> b = pingPong.Spec(0.0f, 1.0f, 1.0f);
  b.loop = LoopType::pingPong;
  const int32_t idA = tweens.Start(a);
  const int32_t idB = tweens.Start(b);
  const struct {
    // Seconds added to the clock, not a point in time: the totals are 0.25, 1.25, 1.75 and 2.75.
    // The loop keeps the fraction of the total. The ping-pong runs backwards in its odd seconds,
    // so 1.25 gives 0.75 and 1.75 gives 0.25, while 2.75 runs forwards again and gives 0.75.
    float advance;
    float loop;
    float pingPong;
  } steps[] = {
      {0.25f, 0.25f, 0.25f}, {1.0f, 0.25f, 0.75f}, {0.5f, 0.75f, 0.25f}, {1.0f, 0.75f, 0.75f}};
  for (const auto& s : steps) {
    tweens.Tick(s.advance, s.advance);
    EXPECT_NEAR(loop.last(), s.loop, 1e-5);
    EXPECT_NEAR(pingPong.last(), s.pingPong, 1e-5);
  }
  EXPECT_EQ(loop.completed + pingPong.completed, 0);
  EXPECT_TRUE(tweens.IsTweening(idA));
  // A looping tween has no end of its own, but ending it with completion still jumps to the end
  // value.
  EXPECT_TRUE(tweens.End(idB, true));
  EXPECT_EQ(pingPong.last(), 1.0f);
}

TEST(TweenControl, APausedTweenKeepsItsIdAndItsPlace) {
  TweenManager tweens;
  Probe probe;
  const int32_t id = tweens.Start(probe.Spec(0.0f, 1.0f, 1.0f));
  tweens.Tick(0.25f, 0.25f);
  EXPECT_TRUE(tweens.SetPaused(id, true));
  EXPECT_TRUE(tweens.IsPaused(id));
  const size_t steps = probe.values.size();
  // Time that passes during the pause is not counted. After resuming, 0.25 + 0.25 gives 0.5, where
  // counting these 5 s would have finished the tween.
  tweens.Tick(5.0f, 5.0f);
  EXPECT_EQ(probe.values.size(), steps);
  EXPECT_TRUE(tweens.IsTweening(id));
  tweens.SetPaused(id, false);
  tweens.Tick(0.25f, 0.25f);
  EXPECT_NEAR(probe.last(), 0.5f, 1e-5);
}

TEST(TweenControl, IdsArePositiveIncreasingAndListedAscending) {
  TweenManager tweens;
  Probe probe;
  const int32_t a = tweens.Start(probe.Spec(0, 1, 1));
  const int32_t b = tweens.Start(probe.Spec(0, 1, 2));
  const int32_t c = tweens.Start(probe.Spec(0, 1, 3));
  EXPECT_GT(a, 0);
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  tweens.End(b);
  EXPECT_EQ(tweens.ActiveIds(), (std::vector<int32_t>{a, c}));
  EXPECT_EQ(tweens.count(), 2u);
  // Called without arguments, EndAll ends the tweens of any owner and completes none of them.
  tweens.EndAll();
  EXPECT_TRUE(tweens.ActiveIds().empty());
  EXPECT_EQ(probe.completed, 0);
}

TEST(TweenCallbacks, CallbacksMayEndTweensAndStartNewOnes) {
  TweenManager tweens;
  Probe first;
  Probe second;
  Probe victim;
  int32_t secondId = 0;
  const int32_t victimId = tweens.Start(victim.Spec(0, 1, 1));
  TweenSpec<float> spec = first.Spec(0, 1, 0.5f);
  // This replaces the probe's own callback, so it has to count the completion itself. The tween it
  // starts while the manager is stepping gets its first step in the next update.
  spec.onComplete = [&] {
    ++first.completed;
    secondId = tweens.Start(second.Spec(1, 0, 0.5f));
  };
  spec.onUpdate = [&](float v) {
    first.values.push_back(v);
    tweens.End(victimId);  // ends another tween during the step
  };
  const int32_t firstId = tweens.Start(spec);
  for (int i = 0; i < 30; ++i)
    tweens.Tick(kFrame, kFrame);
  EXPECT_EQ(first.completed, 1);
  EXPECT_FALSE(tweens.IsTweening(firstId));
  EXPECT_TRUE(tweens.IsTweening(secondId));
  EXPECT_TRUE(second.values.empty());  // first stepped by the next update
  // The victim was started first, so it may have had one step before the other tween's first
  // update ended it.
  EXPECT_LE(victim.values.size(), 1u);
  // The second tween needs 30 frames for its 0.5 s; the 31st leaves a frame to spare.
  for (int i = 0; i < 31; ++i)
    tweens.Tick(kFrame, kFrame);
  EXPECT_EQ(second.completed, 1);
  EXPECT_EQ(second.last(), 0.0f);
}

TEST(TweenCallbacks, ATweenEndingItselfInItsUpdateDoesNotComplete) {
  TweenManager tweens;
  Probe probe;
  int32_t id = 0;
  TweenSpec<float> spec = probe.Spec(0, 1, 0.1f);
  spec.onUpdate = [&](float v) {
    probe.values.push_back(v);
    // id is captured by reference because the spec is built before Start returns the id. The 0.1 s
    // tween would complete after 6 frames, so ending it past the halfway value comes before
    // completion, and the 20 ticks leave ample time for one to show.
    if (v > 0.5f) tweens.End(id);
  };
  id = tweens.Start(spec);
  for (int i = 0; i < 20; ++i)
    tweens.Tick(kFrame, kFrame);
  EXPECT_EQ(probe.completed, 0);
  EXPECT_FALSE(tweens.IsTweening(id));
}

TEST(TweenCallbacks, AThrowingUpdateIsLoggedAndEndsOnlyItsTween) {
  LogCapture log;
  TweenManager tweens;
  Probe healthy;
  TweenSpec<float> broken;
  broken.onUpdate = [](float) { throw std::runtime_error("update broke"); };
  const int32_t brokenId = tweens.Start(broken);
  const int32_t healthyId = tweens.Start(healthy.Spec(0, 1, 1));
  EXPECT_NO_THROW(tweens.Tick(kFrame, kFrame));
  EXPECT_FALSE(tweens.IsTweening(brokenId));
  EXPECT_TRUE(tweens.IsTweening(healthyId));
  // The healthy tween was started after the broken one and still gets its step in the same tick,
  // so the exception does not cut the round short.
  EXPECT_EQ(healthy.values.size(), 1u);
  EXPECT_GE(log.entries().size(), 1u);
}

TEST(TweenClock, AnOuterClockDrivesTheTweens) {
  TweenManager tweens;
  double now = 10.0;
  tweens.UseClock([&] { return now; }, [&] { return now; });
  Probe probe;
  // Started when the clock already reads 10: progress counts from the reading at the start, so
  // 10.5 is half of the 1 s duration and 11 its end.
  tweens.Start(probe.Spec(0, 1, 1));
  tweens.Update();
  EXPECT_EQ(probe.last(), 0.0f);
  now = 10.5;
  tweens.Update();
  EXPECT_NEAR(probe.last(), 0.5f, 1e-6);
  now = 11.0;
  tweens.Update();
  EXPECT_EQ(probe.completed, 1);
}

}  // namespace
}  // namespace engine
