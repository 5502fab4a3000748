/*
 * Walks the camera copier through its spots with simulated left-controller taps and checks the
 * file name it gives a screenshot. The fixture resets the shared input state, registers two
 * inspection targets and only then creates the copier. The stepping test is one continuous walk:
 * each tap starts from the index the tap before it left behind, so its rows cannot be reordered or
 * run alone.
 */
#include <gtest/gtest.h>

#include "automation/bot/CameraCopier.h"
#include "core/scenario/ActivityController.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/runtime/Player.h"
#include "navigation/InspectionController.h"
#include "navigation/InspectionTarget.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Tests {
namespace {

using engine::Input;
using engine::XRButton;
using engine::XRHand;

class CameraCopierTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Input::Reset();
    auto* inspection = engine::SceneObject::Create("Inspector")
                           ->AddComponent<ViewHandling::InspectionController>();
    for (const char* name : {"A", "B"}) {
      inspection->RegisterTarget(
          engine::SceneObject::Create(name)->AddComponent<ViewHandling::InspectionTarget>());
    }
    copier = engine::SceneObject::Create("Copier")->AddComponent<CameraCopier>();
  }
  void TearDown() override {
    Input::Reset();
    EngineTest::TearDown();
  }
  // One press and release of a left-controller button, a frame each.
  static void Tap(XRButton button) {
    // The button stays down for a whole frame; set and cleared before a single frame, the press
    // would never be seen.
    Input::state().SetControllerButton(XRHand::Left, button, true);
    engine::Player::Frame();
    Input::state().SetControllerButton(XRHand::Left, button, false);
    engine::Player::Frame();
  }
  CameraCopier* copier = nullptr;
};

TEST_F(CameraCopierTest, LeftControllerButtonsStepThroughTheSpots) {
  ASSERT_NE(copier->actionMap, nullptr);
  EXPECT_EQ(copier->actionMap->name(), "CopyCamera Action Map");
  struct Case {
    XRButton button;
    int32_t index;
    bool held;
  };
  // The first press fills the spots, which starts at spot 0; past the last spot the view
  // is free once before it starts again at the other end.
  const Case cases[] = {
      {XRButton::Primary, 0, true}, {XRButton::Primary, 1, true},    {XRButton::Primary, -1, false},
      {XRButton::Primary, 0, true}, {XRButton::Secondary, 2, false}, {XRButton::Secondary, 1, true},
  };

  // With two spots the free view has two index values: -1 when stepping forward past spot 1, and 2
  // when stepping back from spot 0, so the next backward tap lands on 1.
  for (const Case& c : cases) {
    Tap(c.button);
    EXPECT_EQ(copier->curIndex, c.index);
    EXPECT_EQ(static_cast<bool>(copier->copiedCam), c.held) << c.index;
  }
}

TEST_F(CameraCopierTest, ScreenshotNamesHaveThreeDigitsAtLeast) {
  ActivityController::currentLearningResourceId("lr-2");
  // The number is padded to three digits, so 9 gives 009, but never cut: 1000 keeps its four.
  EXPECT_EQ(CameraCopier::ScreenshotPath(9).filename(), "lr-2_009.png");
  EXPECT_EQ(CameraCopier::ScreenshotPath(1000).filename(), "lr-2_1000.png");
  ActivityController::Reset();
}

}  // namespace
}  // namespace Quorvanta::Tests
