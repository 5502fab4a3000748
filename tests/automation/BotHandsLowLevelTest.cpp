/*
 * Tests the bot's lowest layer, which acts in two ways. One drives the shared static pointer
 * state: a routine raises the playback flag, changes position and pressure over several frames,
 * then lowers the flag. The other sends pointer events straight to the UI objects under a screen
 * point, and recorders write them to a journal. The tests step frames by hand, since the frame on
 * which a change shows is part of what is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/bot/BotHandsLowLevelEmulations.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "interaction/MouseWrapper.h"
#include "tests/engine/ui/EventTestSupport.h"

namespace Quorvanta::Tests {
namespace {

using BotHands::BotHandsLowLevelEmulations;
using engine::Vector2;
using engine::Vector3;
using engine::testing::Journal;
using InteractionSystem::MouseWrapper;
using Lines = std::vector<std::string>;

// One sample of the shared pointer state, taken after a frame.
struct PointerSample {
  float x;
  float pressure;
  bool playback;
  // Floats are compared exactly; the expected values are whole numbers that a float holds without
  // rounding.
  bool operator==(const PointerSample&) const = default;
};

class BotHandsLowLevelTest : public engine::testing::EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    MouseWrapper::playbackTesting() = false;
    // The drag without release leaves a pressure of 1 in this static state, so it is cleared here
    // and not left to the test before.
    MouseWrapper::mousePressure() = 0.0f;
    MouseWrapper::mousePosition() = Vector3::zero;
    bot =
        engine::SceneObject::Create("botHandsEmulator")->AddComponent<BotHandsLowLevelEmulations>();
    // A button at (500, 500) holding a label at its centre.
    button = Box("Button", nullptr, {500, 500}, {200, 200});
    // The button spans 400 to 600 on both axes and the label 475 to 525, so (450, 450) hits the
    // button alone.
    button->sceneObject()->AddComponent<engine::testing::PointerRecorder>();
    label = Box("Label", button->transform(), {500, 500}, {50, 50});
    label->sceneObject()->AddComponent<engine::testing::PointerRecorder>();
    Journal().clear();
  }
  void TearDown() override {
    MouseWrapper::playbackTesting() = false;
    EventTest::TearDown();
  }

  static PointerSample Sample() {
    return {MouseWrapper::mousePosition().x, MouseWrapper::mousePressure(),
            MouseWrapper::playbackTesting()};
  }
  // Samples the pointer state after each frame until the routine has ended.
  std::vector<PointerSample> Trace(engine::Routine routine, int32_t maxFrames) {
    engine::RoutineHandle handle = bot->StartRoutine(std::move(routine));
    // StartRoutine runs the routine up to its first wait, so the first sample is taken before a
    // frame and can already show the playback flag.
    std::vector<PointerSample> samples{Sample()};
    // The limit ends the loop for a routine that never finishes.
    for (int32_t i = 0; i < maxFrames && handle.running(); ++i) {
      engine::Player::Frame();
      samples.push_back(Sample());
    }
    return samples;
  }

  BotHandsLowLevelEmulations* bot = nullptr;
  engine::Image* button = nullptr;
  engine::Image* label = nullptr;
};

TEST_F(BotHandsLowLevelTest, ClickObjectTakesOneFramePerChangeAndHandsThePointerBack) {
  const std::vector<PointerSample> trace = Trace(bot->ClickObject({42, 7, 0}), 20);
  // Five frames after the first sample: move, press, release, hand back, and one more on which
  // nothing changes before the routine ends.
  EXPECT_EQ(trace, (std::vector<PointerSample>{{0, 0, true},
                                               {42, 0, true},
                                               {42, 1, true},
                                               {42, 0, true},
                                               {42, 0, false},
                                               {42, 0, false}}));
}

TEST_F(BotHandsLowLevelTest, DragFromToPressesJumpsAndReleasesAfterItsWaits) {
  // At 60 frames a second: 0.1 s is 6 frames, 0.2 s 12 frames.
  const std::vector<PointerSample> trace = Trace(bot->DragFromTo({10, 0, 0}, {90, 0, 0}, true), 60);
  // The frames at which each state first shows.
  auto firstFrame = [&](const PointerSample& s) {
    for (size_t i = 0; i < trace.size(); ++i)
      if (trace[i] == s) return static_cast<int>(i);
    // -1 is no frame index, so a missing state fails the checks below.
    return -1;
  };
  const int press = firstFrame({10, 1, true});
  const int moved = firstFrame({90, 1, true});
  const int released = firstFrame({90, 0, true});
  const int handedBack = firstFrame({90, 0, false});
  EXPECT_EQ(press, 2);
  // Summed frame times may cross a wait's end one frame early or late, hence the tolerance of 1.
  EXPECT_NEAR(moved - press, 6, 1);
  EXPECT_NEAR(released - moved, 12, 1);
  EXPECT_NEAR(handedBack - released, 6, 1);
  EXPECT_EQ(static_cast<int>(trace.size()) - 1 - handedBack, 1) << "one frame after handing back";
  for (const PointerSample& s : trace)
    EXPECT_TRUE(s.x == 0 || s.x == 10 || s.x == 90) << "the pointer jumps, no positions between";
}

TEST_F(BotHandsLowLevelTest, DragWithoutReleaseLeavesThePressure) {
  Trace(bot->DragFromTo({10, 0, 0}, {90, 0, 0}, false), 60);
  EXPECT_FLOAT_EQ(MouseWrapper::mousePressure(), 1.0f);
  EXPECT_FALSE(MouseWrapper::playbackTesting());
}

TEST_F(BotHandsLowLevelTest, UIClickServesEachHitAndItsParentOnce) {
  struct Case {
    Vector2 at;
    Lines down;
    Lines up;
  };
  const Case cases[] = {
      // The label is hit and the button twice (directly and as its parent): once each.
      {{500, 500},
       {"Label.Down", "Button.Down"},
       {"Label.Up", "Label.Click", "Button.Up", "Button.Click"}},
      {{450, 450}, {"Button.Down"}, {"Button.Up", "Button.Click"}},
      {{10, 10}, {}, {}},  // empty screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at.x);
    BotHandsLowLevelEmulations::UIClick(c.at.x, c.at.y, true);
    EXPECT_EQ(Journal(), c.down);
    // Cleared so that the up events are compared on their own.
    Journal().clear();
    BotHandsLowLevelEmulations::UIClick(c.at.x, c.at.y, false);
    EXPECT_EQ(Journal(), c.up);
    Journal().clear();
  }
}

TEST_F(BotHandsLowLevelTest, UIClickSkipsObjectsOffTheUILayer) {
  // The label covers (500, 500) as before, but now only the button beneath is served.
  label->sceneObject()->layer(0);
  BotHandsLowLevelEmulations::UIClick(500, 500, true);
  EXPECT_EQ(Journal(), (Lines{"Button.Down"}));
}

TEST_F(BotHandsLowLevelTest, ClickUIPressesThenReleasesOneFrameLater) {
  engine::RoutineHandle handle = bot->StartRoutine(bot->ClickUI({450, 450, 0}));
  // No frame has run yet: the press comes inside StartRoutine.
  EXPECT_EQ(Journal(), (Lines{"Button.Down"}));
  engine::Player::Frame();
  EXPECT_EQ(Journal(), (Lines{"Button.Down", "Button.Up", "Button.Click"}));
  engine::Player::Frame();
  EXPECT_FALSE(handle.running());
}

TEST_F(BotHandsLowLevelTest, ClickSpotMarkerIsATinyCubeWithoutColliders) {
  // The colliders are off so that the marker cannot take a later click at the very spot it marks;
  // the name carries only the x of the position.
  engine::SceneObject* cube = BotHands::BotHandsDebugHelper::VisualizeClickSpot({1.5f, 2, 3});
  EXPECT_EQ(cube->name(), " CUBE 1.5");
  EXPECT_EQ(cube->transform()->localScale(), Vector3(0.01f, 0.01f, 0.01f));
  for (engine::Collider* collider : cube->GetComponents<engine::Collider>())
    EXPECT_FALSE(collider->enabled());
}

}  // namespace
}  // namespace Quorvanta::Tests
