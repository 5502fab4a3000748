#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/runtime/Player.h"
#include "instruments/MeasurementLine.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/controls/WorldSpaceText.h"

namespace Quorvanta::Instruments::testing {
namespace {

class DimensionLineTest : public engine::testing::EngineTest {
 protected:
  // A dimension line from the origin to `end`, built and run one frame.
  MeasurementLine* Line(const engine::Vector3& end, int32_t accuracy = 0,
                        const std::string& custom = "", bool concat = false) {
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
  camera->Render();
  EXPECT_NEAR(line->lineRenderer->GetPosition(1).x, 4.9f, 1e-5f);
  EXPECT_EQ(line->worldText->text, "4'2\"");
}

TEST_F(DimensionLineTest, AVerticalLineIsNudgedSoItHasADirection) {
  MeasurementLine* line = Line(engine::Vector3(0.0f, 0.0f, 1.2f));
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
  EXPECT_FALSE(line->worldText->sceneObject()->activeSelf());
  line->DestroyLineRenderer();
  EXPECT_FALSE(line->worldText);
  EXPECT_FALSE(line->startCapLine);
}

}  // namespace
}  // namespace Quorvanta::Instruments::testing
