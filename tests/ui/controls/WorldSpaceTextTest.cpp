/*
 * Checks a text sign that stands in the scene on a world-space canvas of its own. The sign
 * compares its public fields frame by frame, so a change from outside shows after the next frame,
 * translated and with the value for the current region filled in. A second test turns the sign by
 * the camera's position.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/scenario/ActivityController.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Player.h"
#include "engine/ui/canvas/Canvas.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/controls/WorldSpaceText.h"
#include "ui/localization/GlobalizationController.h"

namespace Quorvanta::Tests {
namespace {

class WorldSpaceTextTest : public engine::testing::EngineTest {
 protected:
  // The region is static state that outlives a test. It is copied when the fixture is constructed
  // and put back here, so "za" does not leak into later tests.
  void TearDown() override {
    ActivityController::region_str() = savedRegion;
    EngineTest::TearDown();
  }
  std::string savedRegion = ActivityController::region_str();
};

TEST_F(WorldSpaceTextTest, OutsideChangeShowsNextFrameTranslatedAndResolved) {
  ActivityController::region_str() = "za";
  Globalization::GlobalizationController::Instance()->staticTranslations["Plug"] = "Enchufe";
  engine::SceneObject* object = engine::SceneObject::Create("Sign");
  auto* sign = object->AddComponent<WorldSpaceText>();
  sign->text = "Plug";
  sign->fontSize = 12;
  engine::Player::Run(1);
  ASSERT_NE(sign->ui.get(), nullptr);
  EXPECT_EQ(sign->ui->GetComponent<engine::Canvas>()->renderMode(), engine::RenderMode::WorldSpace);
  EXPECT_EQ(sign->textComp->text(), "Enchufe");
  EXPECT_EQ(sign->textComp->font, WorldSpaceText::kFont);
  EXPECT_EQ(sign->ui->transform()->localScale(), engine::Vector3(0.1f, 0.1f, 1.0f));

  sign->text = R"(Mains {{"us":"120v","za":"240v"}})";
  // Writing the field alone changes nothing until a frame has run, unlike SetText further down,
  // which applies at once.
  EXPECT_EQ(sign->textComp->text(), "Enchufe");
  engine::Player::Run(1);
  // Region "za" picks "240v" from the variants in double braces, and the text around them is kept.
  EXPECT_EQ(sign->textComp->text(), "Mains 240v");
  sign->SetText("Plug");
  EXPECT_EQ(sign->textComp->text(), "Enchufe");
}

TEST_F(WorldSpaceTextTest, BillboardStaysUpright) {
  engine::SceneObject* eyes = engine::SceneObject::Create("Main Camera");
  eyes->tag("MainCamera");
  eyes->AddComponent<engine::Camera>();
  eyes->transform()->position(engine::Vector3(3, 10, 4));
  engine::SceneObject* object = engine::SceneObject::Create("Sign");
  auto* sign = object->AddComponent<WorldSpaceText>();
  sign->makeBillboard = true;
  engine::Player::Run(1);
  sign->MakeBillboard();  // the loader's stage does this once the scene's camera exists
  engine::Player::Run(1);
  const engine::Vector3 euler = object->transform()->localEulerAngles();
  EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
  EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
  const engine::Vector3 forward = object->transform()->forward();
  // Only the heading follows the camera: from the origin to (3, 10, 4) it is atan2(3, 4), about
  // 36.9 degrees. The height of 10 is ignored, so pitch and roll stay zero.
  EXPECT_NEAR(std::atan2(forward.x, forward.z), std::atan2(3.0f, 4.0f), 1e-3f);
}

}  // namespace
}  // namespace Quorvanta::Tests
