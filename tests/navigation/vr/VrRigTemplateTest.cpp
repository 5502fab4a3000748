/*
 * Spawns the complete rig from its template and checks that the parts are present and wired to
 * each other: the controllers with pointers and teleport arcs, the head camera, fade, tool belt
 * and portal manager.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "instruments/vr/VrToolbelt.h"
#include "navigation/VrController.h"
#include "navigation/vr/PortalManager.h"
#include "navigation/vr/VRUIInteractablePointer.h"
#include "navigation/vr/VrHeadsetFade.h"
#include "navigation/vr/VrRigSetup.h"
#include "navigation/vr/VrRigTemplate.h"
#include "navigation/vr/VrTeleportPointer.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::VR::testing {
namespace {

class VrRigTemplateTest : public engine::testing::EngineTest {
 protected:
  // Turns the static VR flag off again, so that a later test does not start in VR.
  void TearDown() override {
    engine::Application::isVR(false);
    EngineTest::TearDown();
  }
};

TEST_F(VrRigTemplateTest, TheRigComesWithTwoWorkingControllersAFadeABeltAndPortals) {
  // The flag is set before spawning, so the parts see it when they wake.
  engine::Application::isVR(true);
  engine::SceneObject* made = VrRigTemplate::Spawn();
  ASSERT_NE(made, nullptr);
  // Two frames let the controllers be made and their pointers initialise before the checks.
  engine::Player::Run(2);
  VrRigSetup* rig = VrRigSetup::Instance();
  ASSERT_EQ(rig, made->GetComponent<VrRigSetup>());
  ASSERT_TRUE(rig->leftController);
  ASSERT_TRUE(rig->rightController);
  EXPECT_EQ(rig->Head(), rig->MyCamera->transform());
  for (VrController* hand : {rig->leftController.get(), rig->rightController.get()}) {
    EXPECT_TRUE(hand->sceneObject()->activeSelf());
    ASSERT_TRUE(hand->pointer);
    EXPECT_TRUE(hand->pointer->init);
    const auto* arc = hand->GetComponent<VrTeleportPointer>();
    ASSERT_NE(arc, nullptr);
    // The arc and its controller must agree on the hand, or one hand's pad would drive the other's
    // arc.
    EXPECT_EQ(arc->right, hand->rightHand);
    EXPECT_NE(hand->transform()->Find("MyPivot/MainUITrigger"), nullptr);
  }
  ASSERT_NE(VrHeadsetFade::Instance(), nullptr);
  EXPECT_TRUE(VrHeadsetFade::Instance()->transform()->IsChildOf(made->transform()));
  // The fade mesh starts hidden, so the learner does not begin in the dark.
  EXPECT_FALSE(VrHeadsetFade::Instance()->FadeObj->activeSelf());
  EXPECT_NE(VrToolbelt::Instance(), nullptr);
  EXPECT_NE(made->GetComponent<PortalManager>(), nullptr);
  EXPECT_FALSE(rig->HandCamera->activeSelf());
}

}  // namespace
}  // namespace Quorvanta::VR::testing
