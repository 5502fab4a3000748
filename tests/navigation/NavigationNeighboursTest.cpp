/*
 * Checks three neighbours of the inspection view: the VR switch, the controller's list of targets
 * and the VR rig. Each test builds its own scene objects. The rig test depends on order, since the
 * pose and hand camera must be set before the first frame, and the reset is only meaningful after
 * the rig has been moved.
 */
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "navigation/InspectionController.h"
#include "navigation/InspectionTarget.h"
#include "navigation/VrRigSetup.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Tests {
namespace {

using engine::SceneObject;
using engine::Vector3;
using ViewHandling::InspectionController;
using ViewHandling::InspectionTarget;

class NavigationNeighboursTest : public engine::testing::EngineTest {};

TEST_F(NavigationNeighboursTest, VrSwitchIsTheEngineStartUpSetting) {
  EXPECT_FALSE(engine::Application::isVR());
  engine::Application::isVR(true);
  EXPECT_TRUE(engine::Application::isVR());
}

TEST_F(NavigationNeighboursTest, TargetsRegisterOnceAndTakeTheirObjectsName) {
  auto* controller = SceneObject::Create("Inspector")->AddComponent<InspectionController>();
  auto* target = SceneObject::Create("Furnace")->AddComponent<InspectionTarget>();
  // The name is there straight after AddComponent, with no frame run.
  EXPECT_EQ(target->LocationName, "Furnace");
  controller->RegisterTarget(target);
  // Neither a repeat nor a null adds an entry, so the list size stays at 1.
  controller->RegisterTarget(target);
  controller->RegisterTarget(nullptr);
  ASSERT_EQ(controller->targets.size(), 1u);
  EXPECT_EQ(controller->targets[0].get(), target);
}

TEST_F(NavigationNeighboursTest, VrRigResetsToItsStartPoseAtScenarioExit) {
  SceneObject* cameraObject = SceneObject::Create("Main Camera");
  cameraObject->tag("MainCamera");
  cameraObject->AddComponent<engine::Camera>();
  auto* kept = cameraObject->AddComponent<engine::AudioListener>();
  // A second listener outside the main camera; the rig's start turns it off and leaves the
  // camera's own on.
  auto* stray = SceneObject::Create("Old Listener")->AddComponent<engine::AudioListener>();

  SceneObject* rigObject = SceneObject::Create("VR Rig");
  rigObject->transform()->position(Vector3(1.0f, 0.0f, 2.0f));
  SceneObject* hands = SceneObject::Create("Hand Camera", rigObject->transform());
  auto* rig = rigObject->AddComponent<VrRigSetup>();
  // Assigned before the first frame, in which the rig hides this object.
  rig->HandCamera = hands;
  engine::Player::Run(1);

  EXPECT_TRUE(kept->enabled());
  EXPECT_FALSE(stray->enabled());
  EXPECT_FALSE(hands->activeSelf());
  EXPECT_EQ(rig->startPos, Vector3(1.0f, 0.0f, 2.0f));

  // Moved away from the recorded start, so the reset has a visible distance to undo.
  rigObject->transform()->position(Vector3(5.0f, 0.0f, 5.0f));
  rig->ResetVrRig();
  EXPECT_EQ(rigObject->transform()->position(), Vector3(1.0f, 0.0f, 2.0f));
  // The reset also shows the hand camera again, which the first frame had hidden.
  EXPECT_TRUE(hands->activeSelf());
}

}  // namespace
}  // namespace Quorvanta::Tests
