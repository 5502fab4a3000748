/*
 * Checks two components that fit a box collider to VR use: a canvas whose collider follows its
 * rectangle, and an adjustment that overrides an existing collider only while the VR flag is set.
 * The tests set the inputs, run one frame and then read the collider, because the values are
 * applied as the player runs.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/rect/RectTransform.h"
#include "navigation/vr/VrBoxColliderAdjustment.h"
#include "navigation/vr/VrCanvas.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::VR::testing {
namespace {

using engine::Player;
using engine::SceneObject;
using engine::Vector3;

class VrCanvasTest : public engine::testing::EngineTest {
 protected:
  // The VR flag is static and the last pass of the loop below leaves it true, so it is put back
  // here.
  void TearDown() override {
    engine::Application::isVR(false);
    EngineTest::TearDown();
  }
};

TEST_F(VrCanvasTest, ACanvasColliderFollowsTheCanvasSize) {
  SceneObject* panel = engine::UIFactory::CreateUIObject("Panel");
  auto* rect = dynamic_cast<engine::RectTransform*>(panel->transform());
  rect->sizeDelta(engine::Vector2(300.0f, 120.0f));
  auto* canvas = panel->AddComponent<VrCanvas>();
  Player::Run(1);
  ASSERT_TRUE(canvas->boxCollider);
  EXPECT_EQ(canvas->boxCollider->size, Vector3(300.0f, 120.0f, 1.0f));
  rect->sizeDelta(engine::Vector2(80.0f, 40.0f));
  Player::Run(1);
  EXPECT_EQ(canvas->boxCollider->size, Vector3(80.0f, 40.0f, 1.0f));
}

TEST_F(VrCanvasTest, ColliderAdjustmentsApplyOnlyInVR) {
  for (bool vr : {false, true}) {
    // The flag is set before the components are added, so that they see it from their first frame.
    engine::Application::isVR(vr);
    SceneObject* object = SceneObject::Create("Valve");
    auto* box = object->AddComponent<engine::BoxCollider>();
    auto* adjustment = object->AddComponent<VrBoxColliderAdjustment>();
    adjustment->size = Vector3(0.5f, 0.5f, 0.5f);
    adjustment->center = Vector3(0.0f, 0.25f, 0.0f);
    Player::Run(1);
    // Outside VR the collider keeps its default size of one and its centre at zero.
    EXPECT_EQ(box->size, vr ? Vector3(0.5f, 0.5f, 0.5f) : Vector3::one) << vr;
    EXPECT_EQ(box->center, vr ? Vector3(0.0f, 0.25f, 0.0f) : Vector3()) << vr;
  }
}

}  // namespace
}  // namespace Quorvanta::VR::testing
