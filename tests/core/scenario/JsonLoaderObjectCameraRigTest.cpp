/*
 * Checks how the scene loader replaces a scene's own viewpoint with a rig it controls, for flat
 * screens and for VR. On a flat screen ManageInspector() builds a new rig, copying pose and
 * movement settings from the scene's inspector if there is one. In VR, ManageVrRig() only
 * remembers where the inspector stood, and DefaultVRPosition() later moves a rig created in
 * between to that point or down to a teleport floor. Scene objects disappear at different moments,
 * some at once and some at the end of the frame, so tests hold an engine::Ref to see when.
 */
#include <cmath>

#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "interaction/HighlightCamera.h"
#include "navigation/FirstPersonController.h"
#include "navigation/InspectionController.h"
#include "navigation/InspectionTarget.h"
#include "navigation/VrRigSetup.h"
#include "resource_ui/targets/InspectorTargetEditCamera.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Tests {
namespace {

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;
using Json::JsonLoaderObject;
using ViewHandling::FirstPersonController;
using ViewHandling::InspectionController;
using ViewHandling::InspectionTarget;

// Gives each test a loader on an object of its own. Tests add the scene content first and then
// call the loader, which works on what it finds at that moment.
class CameraRigTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    loader = SceneObject::Create("SceneLoader: s1")->AddComponent<JsonLoaderObject>();
  }

  // The one rig "Inspector" the loader built (the scene's own goes at the end of frame).
  static SceneObject* BuiltRig() {
    // Goes through the controller and not the object name, because a scene object also called
    // "Inspector" may still exist until the frame ends. A null result lets the caller's ASSERT_NE
    // report a rig that was not built.
    InspectionController* controller = InspectionController::Instance();
    return controller != nullptr ? controller->sceneObject() : nullptr;
  }

  JsonLoaderObject* loader = nullptr;
};

TEST_F(CameraRigTest, FlatSceneWithoutInspectorGetsDefaultRigAtOrigin) {
  loader->ManageInspector();
  SceneObject* rig = BuiltRig();
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(rig->name(), "Inspector");
  EXPECT_EQ(rig->transform()->localPosition(), Vector3(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(rig->transform()->localScale(), Vector3(1.0f, 1.0f, 1.0f));
  auto* walker = rig->GetComponent<FirstPersonController>();
  ASSERT_NE(walker, nullptr);
  EXPECT_FLOAT_EQ(walker->m_WalkSpeed, 5.0f);
  EXPECT_FLOAT_EQ(walker->m_RunSpeed, 10.0f);
  // With no scene inspector to copy from, the default walker has no gravity, so a rig in a scene
  // without a floor does not fall.
  EXPECT_FLOAT_EQ(walker->m_GravityMultiplier, 0.0f);
  auto* controller = rig->GetComponent<engine::CharacterController>();
  ASSERT_NE(controller, nullptr);
  // Compares with a freshly constructed controller, so the test holds whatever the engine's
  // default height is.
  EXPECT_FLOAT_EQ(controller->height, engine::CharacterController().height);
  EXPECT_TRUE(rig->GetComponent<engine::Rigidbody>()->isKinematic);

  engine::Transform* cameraObject = rig->transform()->Find("Camera");
  ASSERT_NE(cameraObject, nullptr);
  EXPECT_EQ(engine::Camera::main(), cameraObject->sceneObject()->GetComponent<engine::Camera>());
  auto* camera = engine::Camera::main();
  EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.01f);
  EXPECT_FLOAT_EQ(camera->farClipPlane, 10000.0f);
  // Layer 24 is left to the tool camera below, whose mask 1 << 24 contains that layer and no
  // other. The two masks must stay in step, or tools would be drawn twice or not at all.
  EXPECT_FALSE(camera->DrawsLayer(24));
  EXPECT_TRUE(camera->DrawsLayer(0));
  EXPECT_NE(cameraObject->sceneObject()->GetComponent<InteractionSystem::HighlightCamera>(),
            nullptr);
  EXPECT_NE(cameraObject->sceneObject()->GetComponent<ViewHandling::InspectorTargetEditCamera>(),
            nullptr);

  engine::Transform* toolCameraObject = cameraObject->Find("Tool Camera");
  ASSERT_NE(toolCameraObject, nullptr);
  auto* toolCamera = toolCameraObject->sceneObject()->GetComponent<engine::Camera>();
  EXPECT_EQ(toolCamera->cullingMask, 1 << 24);
  // Clears depth but not colour, so tools are drawn over the main camera's picture without wiping
  // it.
  EXPECT_EQ(toolCamera->clearFlags, engine::CameraClearFlags::Depth);
  EXPECT_FLOAT_EQ(toolCamera->depth, 2.0f);
}

TEST_F(CameraRigTest, FlatRigTakesTheSceneInspectorsPoseAndController) {
  struct Case {
    float height, cameraY, colliderY;
  };
  // The camera sits at a quarter of the controller height and the collider centre at minus half of
  // it: 2 gives 0.5 and -1, 4 gives 1 and -2. Two heights are needed to tell a proportion from a
  // fixed offset.
  for (const Case c : {Case{2.0f, 0.5f, -1.0f}, Case{4.0f, 1.0f, -2.0f}}) {
    SCOPED_TRACE(c.height);
    SceneObject* scene = SceneObject::Create("Inspector");
    scene->transform()->localPosition(Vector3(1.0f, 2.0f, 3.0f));
    scene->transform()->localScale(Vector3(2.0f, 2.0f, 2.0f));
    scene->transform()->rotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    auto* sceneController = scene->AddComponent<engine::CharacterController>();
    sceneController->height = c.height;
    sceneController->radius = 0.3f;
    auto* sceneWalker = scene->AddComponent<FirstPersonController>();
    sceneWalker->m_WalkSpeed = 3.0f;
    sceneWalker->m_RunSpeed = 7.0f;

    loader->ManageInspector();
    SceneObject* rig = BuiltRig();
    ASSERT_NE(rig, nullptr);
    // The rig is a new object with copied values, not the scene's inspector put to further use.
    ASSERT_NE(rig, scene);
    EXPECT_EQ(rig->transform()->localPosition(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(rig->transform()->localScale(), Vector3(2.0f, 2.0f, 2.0f));
    // Measures the angle between the rotations, since rounding can make the components differ
    // slightly for the same pose.
    EXPECT_LT(Quaternion::Angle(rig->transform()->rotation(), Quaternion::Euler(0.0f, 90.0f, 0.0f)),
              0.01f);
    auto* controller = rig->GetComponent<engine::CharacterController>();
    EXPECT_FLOAT_EQ(controller->height, c.height);
    EXPECT_FLOAT_EQ(controller->radius, 0.3f);
    // A local position, so the rig's scale of 2 does not enter into the expected value.
    EXPECT_FLOAT_EQ(rig->transform()->Find("Camera")->localPosition().y, c.cameraY);
    EXPECT_FLOAT_EQ(rig->GetComponent<engine::BoxCollider>()->center->y, c.colliderY);
    EXPECT_EQ(rig->GetComponent<engine::BoxCollider>()->size, Vector3(0.1f, 0.1f, 0.1f));
    EXPECT_FLOAT_EQ(rig->GetComponent<FirstPersonController>()->m_WalkSpeed, 3.0f);
    EXPECT_FLOAT_EQ(rig->GetComponent<FirstPersonController>()->m_RunSpeed, 7.0f);

    // Taken while the object is still alive; the reference turns false once the object is
    // destroyed, where a raw pointer would dangle.
    engine::Ref<SceneObject> sceneRef(scene);
    engine::Player::Run(1);
    EXPECT_FALSE(sceneRef) << "the scene's own inspector goes at the end of the frame";
    // Removes this case's rig at once, so that the next round does not meet it as an inspection
    // camera already in the scene.
    engine::Object::DestroyImmediate(rig);
  }
}

TEST_F(CameraRigTest, FlatRigReplacesTheSceneInspectionCameraAndRegistersActiveTargets) {
  SceneObject* sceneCamera = SceneObject::Create("Scene Camera");
  sceneCamera->AddComponent<InspectionController>();
  auto* shown = SceneObject::Create("Boiler")->AddComponent<InspectionTarget>();
  SceneObject* hidden = SceneObject::Create("Hidden");
  hidden->AddComponent<InspectionTarget>();
  // An inactive target must stay out of the rig's list, which is why one target is expected below
  // although two exist.
  hidden->SetActive(false);
  engine::Ref<SceneObject> sceneRef(sceneCamera);

  loader->ManageInspector();
  // No frame has run yet, unlike in the test above, where the scene's inspector lasts until the
  // end of the frame.
  EXPECT_FALSE(sceneRef) << "an active inspection camera goes at once";
  InspectionController* rig = InspectionController::Instance();
  ASSERT_NE(rig, nullptr);
  ASSERT_EQ(rig->targets.size(), 1u);
  EXPECT_EQ(rig->targets[0].get(), shown);
}

TEST_F(CameraRigTest, VrRigStandsAtTheInspectorsFeetOnTheTeleportFloor) {
  engine::Application::isVR(true);
  SceneObject* scene = SceneObject::Create("Scene Camera");
  scene->transform()->localPosition(Vector3(2.0f, 1.7f, -1.0f));
  scene->transform()->rotation(Quaternion::Euler(0.0f, 45.0f, 0.0f));
  scene->AddComponent<InspectionController>();
  // The height is needed to find the feet: they lie half of it below the object, so 1.7 - 1.8 / 2
  // = 0.8.
  scene->AddComponent<engine::CharacterController>()->height = 1.8f;

  loader->ManageVrRig();
  EXPECT_NEAR(loader->inspectorPosition.y, 0.8f, 1e-5f);
  EXPECT_FLOAT_EQ(loader->inspectorPosition.x, 2.0f);
  engine::Ref<SceneObject> sceneRef(scene);
  engine::Player::Run(1);
  // The scene's camera is gone before the VR rig exists, so the pose has to live on in the loader.
  EXPECT_FALSE(sceneRef);

  auto* rig = SceneObject::Create("VR Rig")->AddComponent<VrRigSetup>();
  // Without a floor the rig stands at the remembered point.
  loader->DefaultVRPosition();
  EXPECT_NEAR(rig->transform()->position().y, 0.8f, 1e-5f);
  EXPECT_LT(Quaternion::Angle(rig->transform()->rotation(), Quaternion::Euler(0.0f, 45.0f, 0.0f)),
            0.01f);

  SceneObject* floor = SceneObject::Create("Floor");
  // The layer marks the box as a floor for teleporting, so it has to be set before
  // DefaultVRPosition() looks for one.
  floor->layer(engine::Layers::NameToLayer("VrTeleportAllow"));
  // The box is 1 high and centred at -0.5, so its top lies at 0. It spans x from -3 to 7 and z
  // from -6 to 4, which puts it under the remembered point (2, -1), and the rig drops from 0.8 to
  // 0.
  floor->transform()->position(Vector3(2.0f, -0.5f, -1.0f));
  floor->AddComponent<engine::BoxCollider>()->size = Vector3(10.0f, 1.0f, 10.0f);
  loader->DefaultVRPosition();
  EXPECT_NEAR(rig->transform()->position().y, 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(rig->transform()->position().x, 2.0f);
}

TEST_F(CameraRigTest, VrSceneWithoutInspectorKeepsAValidStartPose) {
  engine::Application::isVR(true);
  // Finds no inspector to take a pose from, so the loader's starting values have to form a usable
  // pose by themselves: the origin and the identity rotation.
  loader->ManageVrRig();
  auto* rig = SceneObject::Create("VR Rig")->AddComponent<VrRigSetup>();
  loader->DefaultVRPosition();
  const Quaternion rotation = rig->transform()->rotation();
  // Checked separately so that an invalid rotation is reported as such and not just as a wrong
  // angle.
  EXPECT_FALSE(std::isnan(rotation.w));
  EXPECT_LT(Quaternion::Angle(rotation, Quaternion::identity), 0.01f);
  EXPECT_EQ(rig->transform()->position(), Vector3(0.0f, 0.0f, 0.0f));
}

}  // namespace
}  // namespace Quorvanta::Tests
