/*
 * Feeds scripted GPU times and dropped frames to a headless headset and checks how the render
 * scale reacts. Figures set through Report are read by the component as Player::Run advances a
 * virtual clock, so window lengths depend on frame counts and not on real time. Window starts a
 * measurement afresh and returns the resulting scale; tests that need a drop, a mix of readings or
 * several windows in a row set the component's fields themselves.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/host/HeadlessXrRuntime.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/text/Text.h"
#include "navigation/settings/DynamicResolution.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Navigation {
namespace {

using engine::Player;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A headless headset at 50 frames a second (a window of 0.2 s is ten frames) whose
// figures the tests script frame by frame.
class DynamicResolutionTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Input::Reset();
    engine::Time::UseVirtualClock(0.02);
    auto made = std::make_unique<engine::HeadlessXrRuntime>();
    // The raw pointer is taken before ownership moves to the host, so the tests can go on
    // scripting the runtime. It must not be used once TearDown has replaced the runtime.
    xr = made.get();
    engine::Host::SetXrRuntime(std::move(made));
    resolution = engine::SceneObject::Create("Resolution")->AddComponent<DynamicResolution>();
    Player::Run(1);
  }
  void TearDown() override {
    engine::Host::SetXrRuntime(nullptr);
    engine::Input::Reset();
    EngineTest::TearDown();
  }
  void Report(float gpu, bool reported = true, int dropped = 0) {
    engine::XrStatistics stats;
    stats.gpuTimeReported = reported;
    stats.gpuTimeMs = gpu;
    stats.droppedFrames = dropped;
    xr->SetStatistics(stats);
  }
  // Runs one whole window from a fresh start at `scale` with the same figures each frame.
  float Window(float scale, float gpu, bool reported = true) {
    resolution->currentRenderScale = scale;
    // Restarting the window now, together with clearing the two GPU fields, keeps samples from an
    // earlier case out of this average.
    resolution->lastUpdate = engine::Time::realtimeSinceStartup();
    resolution->avgGpuTime = 0.0f;
    resolution->gpuTimeAmt = 0;
    Report(gpu, reported);
    // Ten frames make the window; the eleventh covers the clock's rounding.
    Player::Run(11);
    return resolution->currentRenderScale;
  }

  engine::HeadlessXrRuntime* xr = nullptr;
  DynamicResolution* resolution = nullptr;
};

TEST_F(DynamicResolutionTest, TheWindowsAverageGpuTimeStepsTheScale) {
  struct Case {
    float start;
    float gpu;
    bool reported;
    float expected;
  };
  // A step up is 0.05 and a step down 0.2: 6.0 ms takes 0.8 to 0.85, while 6.5 ms takes it to 0.6.
  // The ends are clamped: 1.0 stays at 1.0, and 0.7 - 0.2 = 0.5 becomes 0.6. An unreported time of
  // 0 ms must not pass for a fast frame, so 0.8 stays.
  for (const Case& c :
       {Case{0.8f, 6.0f, true, 0.85f}, Case{0.8f, 6.5f, true, 0.6f}, Case{1.0f, 2.0f, true, 1.0f},
        Case{0.7f, 9.0f, true, 0.6f}, Case{0.8f, 0.0f, false, 0.8f}}) {
    EXPECT_NEAR(Window(c.start, c.gpu, c.reported), c.expected, 1e-5f) << c.start << " " << c.gpu;
    EXPECT_NEAR(xr->eyeTextureResolutionScale(), c.expected, 1e-5f);
  }
}

TEST_F(DynamicResolutionTest, GpuTimesThatAreNotANumberOrNegativeAreNotCounted) {
  // If -3 ms were counted it would look like a very fast frame and raise the scale to 0.85.
  for (float bad : {kNaN, -3.0f}) {
    EXPECT_NEAR(Window(0.8f, bad), 0.8f, 1e-6f) << bad;
  }
  // A bad time among good ones leaves the good ones' average.
  resolution->currentRenderScale = 0.8f;
  resolution->lastUpdate = engine::Time::realtimeSinceStartup();
  for (int i = 0; i < 11; ++i) {
    // Six frames report 5 ms and five report NaN. A single NaN added to the average would make the
    // whole average NaN, so the step up to 0.85 shows they were left out.
    Report(i % 2 == 0 ? 5.0f : kNaN);
    Player::Run(1);
  }
  EXPECT_NEAR(resolution->currentRenderScale, 0.85f, 1e-5f);
}

TEST_F(DynamicResolutionTest, ADroppedFrameStepsDownTwiceAndStartsANewWindow) {
  resolution->currentRenderScale = 0.7f;
  Report(9.0f);
  Player::Run(3);
  Report(9.0f, true, 1);
  Player::Run(1);
  // 0.7 - 0.4 is clamped to the minimum.
  EXPECT_NEAR(resolution->currentRenderScale, 0.6f, 1e-6f);
  EXPECT_NEAR(xr->eyeTextureResolutionScale(), 0.6f, 1e-6f);
  // The samples gathered before the drop no longer count, and the new window already holds one.
  EXPECT_EQ(resolution->gpuTimeAmt, 1);
  EXPECT_EQ(resolution->totalDroppedFrames, 1);
  EXPECT_NEAR(resolution->lastUpdate, engine::Time::realtimeSinceStartup(), 1e-5f);
}

TEST_F(DynamicResolutionTest, GoingBackUpFromTheMinimumTakesEightWindows) {
  resolution->currentRenderScale = 0.6f;
  Report(3.0f);
  int windows = 0;
  // From 0.6 to 1.0 is 0.4, or eight steps of 0.05. Ten frames only just fill a window, so
  // rounding of the clock may cost a ninth; the limit of 20 ends the loop if the scale never
  // arrives.
  while (resolution->currentRenderScale < 1.0f - 1e-5f && windows < 20) {
    Player::Run(10);
    ++windows;
  }
  EXPECT_GE(windows, 8);
  EXPECT_LE(windows, 9);
}

TEST_F(DynamicResolutionTest, TheDebugTextShowsOnceAskedFor) {
  EXPECT_EQ(DynamicResolution::DebugText(0.85f, 2, 6.0f, 1.0f / 72.0f),
            "scale: 0.85\ndropped frames: 2\ngpu:6\nfps: 72.00");
  engine::SceneObject* panel = engine::SceneObject::Create("Debug panel");
  engine::Text* text = engine::UIFactory::CreateText(panel->transform(), "Figures", "");
  panel->SetActive(false);
  resolution->debugText = text;
  // P alone must not show the panel; it takes P and M together below.
  engine::Input::state().PressKey(engine::KeyCode::P);
  Player::Run(1);
  EXPECT_FALSE(panel->activeSelf());
  engine::Input::Reset();
  engine::Input::state().PressKey(engine::KeyCode::P);
  engine::Input::state().PressKey(engine::KeyCode::M);
  Player::Run(1);
  EXPECT_TRUE(panel->activeSelf());
  engine::Input::Reset();
  // The step from 0.8 to 0.85 gives the text its scale, and the 0.02 s frames give 50 fps.
  Window(0.8f, 6.0f);
  EXPECT_EQ(text->text(), "scale: 0.85\ndropped frames: 0\ngpu:6\nfps: 50.00");
}

}  // namespace
}  // namespace Quorvanta::Navigation
