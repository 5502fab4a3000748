/*
 * Covers two scene helpers that turn fields into geometry: a dimension line with its label and
 * caps, and a ruler that slides out by a tween. The line tests place two end points, run a frame
 * and read back the renderer positions and label text; a camera render can also bring the line up
 * to date. The ruler tests wake the component with its fields set, let the tween finish and read
 * the local position. Lengths follow one scale: 0.1 unit is an inch, so 1.2 units make a foot.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/PictureEpoch.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/runtime/Player.h"
#include "instruments/MeasurementLine.h"
#include "instruments/RulerController.h"
#include "interaction/ObjectTween.h"
#include "interaction/TweenComponent.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/controls/WorldSpaceText.h"

namespace Quorvanta::Instruments::testing {
namespace {

class DimensionLineTest : public engine::testing::EngineTest {
 protected:
  // A dimension line from the origin to `end`, built and run one frame.
  MeasurementLine* Line(const engine::Vector3& end, int32_t accuracy = 0,
                        const std::string& custom = "", bool concat = false) {
    // Both members refer to the points of the latest line, so a test that moves finish affects
    // that line and not an earlier one.
    start = engine::SceneObject::Create("Start")->transform();
    finish = engine::SceneObject::Create("End")->transform();
    finish->position(end);
    auto* line = engine::SceneObject::Create("Dimension")->AddComponent<MeasurementLine>();
    line->startPoint = start;
    line->endPoint = finish;
    line->measurementAccuracy = accuracy;
    line->customText = custom;
    line->concatLabel = concat;
    engine::Player::Run(1);
    return line;
  }
  engine::Transform* start = nullptr;
  engine::Transform* finish = nullptr;
};

TEST_F(DimensionLineTest, TheLabelGivesFeetAndInchesCarryingARoundedFoot) {
  struct Case {
    float units;
    int32_t accuracy;
    std::string text;
  };
  // The length is rounded to the given decimals in inches before feet are split off. 3.0 units are
  // 30 inches, or 2'6"; 1.19 units are 11.9 inches, which stay below a foot at one decimal but
  // round to 12 at none, giving 1'. Zero inches are left out, so a zero length has no text.
  const std::vector<Case> cases = {
      {3.0f, 0, "2'6\""},
      {0.6f, 0, "6\""},
      {1.19f, 1, "11.9\""},
      {1.199f, 1, "1'"},  // 11.99 in rounds to 12.0 and carries
      {1.2f, 0, "1'"},
      {0.0f, 0, ""},
      {1.23456f, 9, "1'0.3456\""},  // accuracy above 6 counts as 6
      {1.19f, -2, "1'"},            // below 0 counts as 0
  };
  for (const Case& c : cases) {
    MeasurementLine* line = Line(engine::Vector3(c.units, 0.0f, 0.0f), c.accuracy);
    EXPECT_EQ(line->measureText(), c.text) << c.units << " units at " << c.accuracy;
    ASSERT_TRUE(line->worldText);
    EXPECT_EQ(line->worldText->text, c.text);
  }
}

TEST_F(DimensionLineTest, ACustomTextReplacesOrFollowsTheLength) {
  // Without concat the custom text stands alone; with it, the measured length comes first, then a
  // space and the text.
  EXPECT_EQ(Line(engine::Vector3(3.0f, 0.0f, 0.0f), 0, "Duct run")->measureText(), "Duct run");
  EXPECT_EQ(Line(engine::Vector3(3.0f, 0.0f, 0.0f), 0, "Duct run", true)->measureText(),
            "2'6\" Duct run");
}

TEST_F(DimensionLineTest, TheLineStopsShortOfEachCapAndFollowsItsPoints) {
  MeasurementLine* line = Line(engine::Vector3(2.0f, 0.0f, 0.0f));
  ASSERT_TRUE(line->lineRenderer);
  // dir = start - end = -x; the caps take 0.1 off each end.
  EXPECT_NEAR(line->lineRenderer->GetPosition(0).x, 0.1f, 1e-5f);
  EXPECT_NEAR(line->lineRenderer->GetPosition(1).x, 1.9f, 1e-5f);
  ASSERT_TRUE(line->startCapLine);
  ASSERT_TRUE(line->endCapLine);
  EXPECT_EQ(line->startCapLine->sceneObject()->name(), "StartCap");
  EXPECT_EQ(line->endCapLine->transform()->parent(), finish);

  finish->position(engine::Vector3(4.0f, 0.0f, 0.0f));
  // Dropping the cap also drops its inset, so the line now reaches the point itself. The label
  // measures point to point, not the drawn part: 4.0 units are 40 inches, or 3'4", although the
  // start is still inset.
  line->drawEndPoint = false;
  engine::Player::Run(1);
  EXPECT_NEAR(line->lineRenderer->GetPosition(1).x, 4.0f, 1e-5f) << "no cap, no inset";
  EXPECT_FALSE(line->endCapLine);
  EXPECT_EQ(line->measureText(), "3'4\"");
}

TEST_F(DimensionLineTest, ACameraRenderCatchesEndPointsMovedAfterTheFrame) {
  MeasurementLine* line = Line(engine::Vector3(2.0f, 0.0f, 0.0f));
  auto* camera = engine::SceneObject::Create("Camera")->AddComponent<engine::Camera>();
  finish->position(engine::Vector3(5.0f, 0.0f, 0.0f));  // after the frame's steps
  // No frame runs after the move, so the render itself must refresh both line and label: 5.0 units
  // are 50 inches, or 4'2", with the end drawn at 4.9.
  camera->Render();
  EXPECT_NEAR(line->lineRenderer->GetPosition(1).x, 4.9f, 1e-5f);
  EXPECT_EQ(line->worldText->text, "4'2\"");
}

// A window redraws only when the picture changed: a line whose points and fields stay as
// they were must not count as a change every frame.
TEST_F(DimensionLineTest, AStillLineMakesNoNewPictureButAMovedPointRedraws) {
  MeasurementLine* line = Line(engine::Vector3(2.0f, 0.0f, 0.0f));
  // An extra frame lets the new line settle before the counter is read, so its creation does not
  // count as a change.
  engine::Player::Run(1);
  const uint64_t before = engine::detail::PictureEpochCounter();
  engine::Player::Run(5);
  EXPECT_EQ(engine::detail::PictureEpochCounter(), before);
  finish->position(engine::Vector3(3.0f, 0.0f, 0.0f));
  engine::Player::Run(1);
  EXPECT_NEAR(line->lineRenderer->GetPosition(1).x, 2.9f, 1e-5f);
  EXPECT_EQ(line->worldText->text, "2'6\"");
  line->lineColor = engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
  // Read after the color is assigned, so the rise checked below has to come from the frame that
  // follows.
  const uint64_t moved = engine::detail::PictureEpochCounter();
  engine::Player::Run(1);
  EXPECT_GT(engine::detail::PictureEpochCounter(), moved) << "a changed field draws again";
}

TEST_F(DimensionLineTest, AVerticalLineIsNudgedSoItHasADirection) {
  MeasurementLine* line = Line(engine::Vector3(0.0f, 0.0f, 1.2f));
  // The nudge is written to the start point's own transform, not to a copy. It is too small to
  // alter the label, and the cap inset still lands at z 0.1 instead of NaN.
  EXPECT_FLOAT_EQ(start->position().y, 0.00001f);
  const engine::Vector3 a = line->lineRenderer->GetPosition(0);
  const engine::Vector3 b = line->lineRenderer->GetPosition(1);
  EXPECT_FALSE(std::isnan(a.z) || std::isnan(b.z));
  EXPECT_NEAR(a.z, 0.1f, 1e-4f);
  EXPECT_EQ(line->measureText(), "1'");
}

TEST_F(DimensionLineTest, NoLabelWhenTheTextIsOff) {
  MeasurementLine* line = Line(engine::Vector3(3.0f, 0.0f, 0.0f));
  line->displayText = false;
  engine::Player::Run(1);
  // Turning the text off deactivates the label but keeps it; DestroyLineRenderer is what clears
  // the label and the start cap.
  EXPECT_FALSE(line->worldText->sceneObject()->activeSelf());
  line->DestroyLineRenderer();
  EXPECT_FALSE(line->worldText);
  EXPECT_FALSE(line->startCapLine);
}

// A ruler at (1, 0, 0), woken once its fields are set.
ConvertLegacy::RulerController* Ruler(float length, float depth) {
  engine::SceneObject* object = engine::SceneObject::Create("Ruler");
  object->SetActive(false);
  object->transform()->localPosition(engine::Vector3(1.0f, 0.0f, 0.0f));
  auto* ruler = object->AddComponent<ConvertLegacy::RulerController>();
  ruler->rulerLength = length;
  ruler->depth = depth;
  // The offset at full extension. The ruler moves by depth / rulerLength of it, so a depth of 6 on
  // a length of 18 gives a third of 9, which is 3.
  ruler->worldLengthAndDirection = engine::Vector3(0.0f, 0.0f, 9.0f);
  object->SetActive(true);
  return ruler;
}

void RunTweens(engine::SceneObject* object) {
  // The first frame gives the ruler a chance to start its tween; polling at once could find none
  // and return before any movement.
  engine::Player::Run(1);
  EXPECT_TRUE(engine::Player::RunUntil(
      [object] { return !InteractionSystem::ObjectTween::Has(object); }, 300));
}

TEST_F(DimensionLineTest, ARulerSlidesOutByItsDepthAndBackWhenDisabled) {
  struct Case {
    float length;
    float depth;
    float z;
  };
  const std::vector<Case> cases = {
      {18.0f, 6.0f, 3.0f},  // a third of the full extension
      {18.0f, 18.0f, 9.0f},
      {18.0f, 0.0f, 0.0f},
      {0.0f, 6.0f, 0.0f},  // no length: no extension, and no NaN
  };
  for (const Case& c : cases) {
    ConvertLegacy::RulerController* ruler = Ruler(c.length, c.depth);
    engine::Transform* at = ruler->transform();
    RunTweens(ruler->sceneObject());
    EXPECT_NEAR(at->localPosition().z, c.z, 1e-4f) << c.length << " " << c.depth;
    // The offset is added to the starting position, so x stays at 1 while z moves.
    EXPECT_FLOAT_EQ(at->localPosition().x, 1.0f);
    ASSERT_NE(ruler->GetComponent<TweenComponent>(), nullptr);
    EXPECT_FLOAT_EQ(ruler->GetTween()->tweenTime, 2.0f);
    ruler->enabled(false);
    // No frame runs in between, so disabling must restore the position at once rather than tween
    // back.
    EXPECT_NEAR(at->localPosition().z, 0.0f, 1e-6f) << "put back when disabled";
    engine::Object::DestroyImmediate(ruler->sceneObject());
  }
  // Comes from the zero-length case, which must warn instead of dividing by zero.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no length"));
}

TEST_F(DimensionLineTest, ARulerKeepsATweenItAlreadyHas) {
  engine::SceneObject* object = engine::SceneObject::Create("Ruler");
  object->SetActive(false);
  auto* tween = object->AddComponent<TweenComponent>();
  tween->tweenTime = 0.5f;
  auto* ruler = object->AddComponent<ConvertLegacy::RulerController>();
  ruler->depth = 9.0f;
  ruler->worldLengthAndDirection = engine::Vector3(4.0f, 0.0f, 0.0f);
  object->SetActive(true);
  EXPECT_EQ(ruler->GetTween(), tween);
  // These frames are enough because the existing 0.5 is kept; a ruler that adds its own tween uses
  // 2.0. With rulerLength left at its default, a depth of 9 covers half of the offset, moving x to
  // 2.
  engine::Player::Run(32);
  EXPECT_NEAR(object->transform()->localPosition().x, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace Quorvanta::Instruments::testing
