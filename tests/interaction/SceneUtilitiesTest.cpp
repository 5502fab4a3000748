/*
 * Checks three small scene helpers: timed event loops, a spinning rotator and the closest point on
 * a guide line. The loop tests record which event ran in which frame and compare that with a
 * worked-out timetable. Time advances only through Player::Run, at 60 frames a second, so frame
 * counts stand for seconds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "interaction/LineGuide.h"
#include "interaction/Rotator.h"
#include "interaction/TriggerLoop.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

using V = engine::Vector3;

// Each run of an event is written as (event index, time of the frame it ran in).
class SceneUtilitiesTest : public engine::testing::EngineTest {
 protected:
  struct Run {
    int index;
    float time;
  };
  // Builds a loop that starts by itself, with one event per entry of times. The position in that
  // list is the index recorded, which tells events with equal times apart.
  TriggerLoop* Loop(TriggerLoopType type, float length, const std::vector<float>& times) {
    auto* loop = engine::SceneObject::Create("Loop")->AddComponent<TriggerLoop>();
    loop->loopType = type;
    loop->LoopLength = length;
    loop->playOnStart = true;
    for (size_t i = 0; i < times.size(); ++i) {
      EventInstance event;
      event.TimeToExcecute = times[i];
      const int index = static_cast<int>(i);
      // The index is captured by value, as it goes out of scope before the event runs.
      event.myEvent.AddListener([this, index] { runs.push_back({index, engine::Time::time()}); });
      loop->EventLoop.push_back(std::move(event));
    }
    return loop;
  }
  // Checks the first runs only and accepts more after them; a test that needs an exact number must
  // assert it itself. The tolerance of 0.05 s is three frames.
  void Expect(const std::vector<Run>& expected) {
    ASSERT_GE(runs.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(runs[i].index, expected[i].index) << "run " << i;
      EXPECT_NEAR(runs[i].time, expected[i].time, 0.05f) << "run " << i;
    }
  }
  std::vector<Run> runs;
};

TEST_F(SceneUtilitiesTest, AForwardLoopWrapsAcrossItsLength) {
  // The second pass adds the length of 2 to each time, giving 2.5 and 3.5; the next run, at 4.5,
  // lies past the four seconds played.
  Loop(TriggerLoopType::forward, 2.0f, {0.5f, 1.5f});
  engine::Player::Run(4 * 60);
  Expect({{0, 0.5f}, {1, 1.5f}, {0, 2.5f}, {1, 3.5f}});
}

TEST_F(SceneUtilitiesTest, AOnceLoopRunsEqualTimesTogetherAndStops) {
  // The last event lies exactly on the loop's end and must still run. Three seconds are three
  // times the length, so a repeat would show up in the count.
  Loop(TriggerLoopType::once, 1.0f, {0.0f, 0.0f, 1.0f});
  engine::Player::Run(3 * 60);
  ASSERT_EQ(runs.size(), 3u);
  Expect({{0, 0.0f}, {1, 0.0f}, {2, 1.0f}});
}

TEST_F(SceneUtilitiesTest, APingPongLoopBouncesAndRepeatsAnEndThatIsNotOnTheEdge) {
  // On the way back an event at t runs at 6 - t, since the turn comes at 3: the one at 2 runs
  // again at 4, the one at 1 at 5.
  Loop(TriggerLoopType::pingpong, 3.0f, {0.0f, 1.0f, 2.0f});
  engine::Player::Run(8 * 60);
  // 0, 1, 2; 2 again after 2 s; then 1, 0; then 1 (0 lies at 0, so it is not repeated).
  Expect({{0, 0.0f}, {1, 1.0f}, {2, 2.0f}, {2, 4.0f}, {1, 5.0f}, {0, 6.0f}, {1, 7.0f}});
}

TEST_F(SceneUtilitiesTest, LoopsThatCannotPlayLogOnceAndScheduleNothing) {
  TriggerLoop* empty = Loop(TriggerLoopType::forward, 1.0f, {});
  TriggerLoop* single = Loop(TriggerLoopType::pingpong, 1.0f, {0.0f});
  engine::Player::Run(2);
  // Each loop is asked to play more than once, counting its own start, yet the log must hold one
  // entry per loop.
  empty->playLoop();
  empty->playLoop();
  single->playLoop();
  engine::Player::Run(120);
  EXPECT_TRUE(runs.empty());
  EXPECT_EQ(log.entries().size(), 2u);
}

TEST_F(SceneUtilitiesTest, ARotatorSlowsToAStopAndTurnsOff) {
  auto* rotator = engine::SceneObject::Create("Blower")->AddComponent<Rotator>();
  rotator->rotationVector = V(0.0f, 1.0f, 0.0f);
  rotator->NormalSpeed = 90.0f;
  rotator->turnedOn = true;
  engine::Player::Run(61);
  EXPECT_FLOAT_EQ(rotator->getCurrentSpeed(), 90.0f);
  EXPECT_TRUE(rotator->isOn());
  rotator->stopSpinning(2.0f);
  // One second into a two-second stop the rotator is still on and turning.
  engine::Player::Run(60);
  EXPECT_TRUE(rotator->turnedOn);
  EXPECT_GT(rotator->CurrentSpeed, 0.0f);
  // With the 60 frames before, this makes 122, just past the 120 of the whole slowdown.
  engine::Player::Run(62);
  EXPECT_FALSE(rotator->turnedOn);
  EXPECT_FLOAT_EQ(rotator->CurrentSpeed, 0.0f);
}

TEST_F(SceneUtilitiesTest, ANegligibleSpeedStopsAtOnce) {
  auto* rotator = engine::SceneObject::Create("Fan")->AddComponent<Rotator>();
  rotator->rotationVector = V(1.0f, 0.0f, 0.0f);
  rotator->changeSpeed(30.0f, 0.0f, true);
  EXPECT_TRUE(rotator->turnedOn);
  EXPECT_FLOAT_EQ(rotator->NormalSpeed, 30.0f);
  // With a duration of zero the change applies without running a frame. A speed this small counts
  // as a stop, and NormalSpeed keeps the earlier 30.
  rotator->changeSpeed(0.005f, 0.0f, false);
  EXPECT_FALSE(rotator->turnedOn);
  EXPECT_FLOAT_EQ(rotator->CurrentSpeed, 0.0f);
  EXPECT_FLOAT_EQ(rotator->NormalSpeed, 30.0f);
}

TEST_F(SceneUtilitiesTest, TheClosestPointOfAGuideStaysOnTheSegment) {
  auto* guide = engine::SceneObject::Create("Guide")->AddComponent<LineGuide>();
  guide->start = engine::SceneObject::Create("A");
  guide->end = engine::SceneObject::Create("B");
  guide->end->transform()->position(V(2.0f, 0.0f, 0.0f));
  // The point projects to 10 / 4 = 2.5 lengths along the segment and is held at its end; the next
  // one, at -0.5, is held at the start.
  EXPECT_EQ(guide->getClosestPointOnLine(V(5.0f, 1.0f, 0.0f)), V(2.0f, 0.0f, 0.0f));
  EXPECT_EQ(guide->getClosestPointOnLine(V(-1.0f, 1.0f, 0.0f)), V(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(guide->getClosestPointOnLine(V(1.0f, 3.0f, 0.0f)), V(1.0f, 0.0f, 0.0f));
  // With both ends in one place the projection would divide by zero; the expected answer is that
  // shared point.
  guide->end->transform()->position(V(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(guide->getClosestPointOnLine(V(1.0f, 3.0f, 0.0f)), V(0.0f, 0.0f, 0.0f));
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
