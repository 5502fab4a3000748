/*
 * Checks how a test recorder takes the screen size when a recording is created, and that the
 * recorder goes when another scene loads.
 */
#include <string>
#include <vector>

#include "automation/recorders/TestRecorder.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Tests {
namespace {

using TestRunner::TestRecorder;

class TestRecorderTest : public engine::testing::EngineTest {
 protected:
  // Screen resolution is static, so without the reset a size set by one test would reach the next.
  void TearDown() override {
    EngineTest::TearDown();
    engine::Screen::Reset();
  }
};

TEST_F(TestRecorderTest, ScreenResolutionIsRoundedUpToEvenPixels) {
  struct Case {
    int width, height;
    float x, y;
  };
  // An odd 1081 x 721 gains one pixel each way; an even size stays as it is.
  for (const Case c : {Case{1081, 721, 1082, 722}, Case{1080, 720, 1080, 720}}) {
    engine::Screen::SetResolution(c.width, c.height);
    TestRecorder* recorder = TestRecorder::Instance();
    recorder->CreateRecording();
    EXPECT_TRUE(recorder->recordingStarted());
    EXPECT_EQ(recorder->recording->screenResolution, engine::Vector3(c.x, c.y, 1.0f));
  }
}

TEST_F(TestRecorderTest, RecorderIsNamedAfterItsTypeAndGoesWithItsScene) {
  engine::SceneManager::RegisterScene("Next");
  // A Ref, unlike a raw pointer, tests false once its object is destroyed.
  engine::Ref<TestRecorder> recorder = TestRecorder::Instance();
  EXPECT_EQ(recorder->sceneObject()->name(), "Quorvanta.TestRunner.TestRecorder");
  engine::SceneManager::LoadScene("Next");
  EXPECT_FALSE(recorder);
  engine::SceneManager::UnregisterScene("Next");
}

}  // namespace
}  // namespace Quorvanta::Tests
