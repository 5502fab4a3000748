/*
 * Follows the rig from its creation through its teleports. A teleport looks up the place of a
 * listed target, fades to black, moves and scales the rig, makes the target current and fades back
 * in, so the tests run the fade before they look at the result. Other tests cover the comfort
 * platform, the cloned controllers, glove poses, a lagging panel and the pivots for each
 * controller model. Targets and places are created before the list in these tests.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/math/Quaternion.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Find.h"
#include "instruments/vr/VrToolUi.h"
#include "navigation/VrController.h"
#include "navigation/vr/VRTransformAdjustment.h"
#include "navigation/vr/VRUIInteractablePointer.h"
#include "tests/navigation/vr/VrTestSupport.h"
#include "ui/shell/LateParentTo.h"

namespace Quorvanta::VR::testing {
namespace {

using engine::Player;
using engine::SceneObject;
using engine::Vector3;
using ViewHandling::InspectionTarget;

class VrRigSetupTest : public VrFixture {};

// Compares each axis with a tolerance of 1e-4, since rotations and parent transforms leave small
// rounding errors.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(VrRigSetupTest, TeleportFadesThenMovesScalesAndMakesTheTargetCurrent) {
  InspectionTarget* board = Target("Control board");
  VrInspectorLocation* place = Place("Board place", Vector3(2.0f, 0.0f, 3.0f), {board});
  place->transform()->rotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
  place->playerScale = 0.5f;
  auto* list = List();

  rig->TeleportTo(0);
  Player::Run(1);
  // Nothing moves before the headset is black.
  ExpectNear(rigObject->transform()->position(), Vector3());
  EXPECT_TRUE(fadeMesh->activeSelf());
  RunFade();
  ExpectNear(rigObject->transform()->position(), Vector3(2.0f, 0.0f, 3.0f));
  EXPECT_NEAR(rigObject->transform()->eulerAngles().y, 90.0f, 1e-3f);
  ExpectNear(rigObject->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(list->CurrentInspectorObject.get(), board);
  // One teleport updates the audio exactly once.
  EXPECT_EQ(audioUpdates, 1);
  EXPECT_FALSE(fadeMesh->activeSelf());
}

TEST_F(VrRigSetupTest, TheCurrentPlaceNeitherFadesNorMovesButStillShowsItsPlatform) {
  InspectionTarget* board = Target("Control board");
  InspectionTarget* valve = Target("Gas valve");
  VrInspectorLocation* shared = Place("Front", Vector3(1.0f, 0.0f, 1.0f), {board, valve});
  shared->SpawnComfortPlatform = true;
  auto* list = List();
  rig->TeleportTo(0);
  RunFade();
  // The first teleport is a real one and does fade, so its count is the baseline for the calls in
  // the loop.
  const int fades = fade->fadesStarted();
  // Hidden by hand, so that the first pass of the loop proves the call shows it again.
  rig->comfortPlatform->SetActive(false);

  for (int index : {0, 1}) {
    rig->TeleportTo(index);
    Player::Run(5);
    EXPECT_EQ(fade->fadesStarted(), fades) << index;
    EXPECT_FALSE(fadeMesh->activeSelf()) << index;
    // Index 1 asks for the other target at the same place, yet the current target stays the board:
    // this path leaves the list alone.
    EXPECT_EQ(list->CurrentInspectorObject.get(), board) << index;
    ExpectNear(rigObject->transform()->position(), Vector3(1.0f, 0.0f, 1.0f));
    ASSERT_TRUE(rig->comfortPlatform);
    EXPECT_TRUE(rig->comfortPlatform->activeSelf()) << index;
  }
}

TEST_F(VrRigSetupTest, BadIndicesAndTargetsWithoutAPlaceDoNothing) {
  Target("No place");
  List();
  // The list has one entry, so -1, 1 and 7 are out of range; 0 is in range, but its target has no
  // place.
  for (int index : {-1, 0, 1, 7}) {
    rig->TeleportTo(index);
    Player::Run(2);
  }
  EXPECT_EQ(fade->fadesStarted(), 0);
  EXPECT_FALSE(fadeMesh->activeSelf());
  ExpectNear(rigObject->transform()->position(), Vector3());
}

TEST_F(VrRigSetupTest, ComfortPlatformIsSizedFromTheDefaultRoomWithItsTopAtTheFloor) {
  struct Case {
    Vector3 size;
    Vector3 scale;
  };
  // The scale is the size times a default of (2, 0.1, 2): 1.5 gives 3, 2 gives 0.2 and 1 gives 2.
  // A size of zero counts as one, so it can't flatten the plate to nothing.
  for (const Case& c : {Case{Vector3(), Vector3(2.0f, 0.1f, 2.0f)},
                        Case{Vector3(1.0f, 1.0f, 1.0f), Vector3(2.0f, 0.1f, 2.0f)},
                        Case{Vector3(1.5f, 2.0f, 1.0f), Vector3(3.0f, 0.2f, 2.0f)}}) {
    rig->CreateComfortPlatform(c.size);
    engine::Transform* plate = rig->comfortPlatform->transform();
    EXPECT_EQ(plate->name(), "Comfort Platform");
    EXPECT_EQ(plate->parent(), rigObject->transform());
    EXPECT_EQ(rig->comfortPlatform->layer(), engine::Layers::NameToLayer("VrTeleportAllow"));
    ExpectNear(plate->localScale(), c.scale);
    // The plate's origin is its middle, so it has to sink by half its thickness: at 0.2 thick its
    // centre is at -0.1.
    EXPECT_NEAR(plate->localPosition().y + c.scale.y / 2.0f, 0.0f, 1e-5f);
  }
  // One plate, made once.
  int plates = 0;
  // Inactive children are counted too, so a plate that was hidden and replaced would show up. The
  // three calls above must have reused one plate.
  for (auto* t : rigObject->GetComponentsInChildren<engine::Transform>(true))
    plates += t->name() == "Comfort Platform" ? 1 : 0;
  EXPECT_EQ(plates, 1);
}

TEST_F(VrRigSetupTest, RecenterPutsTheHeadOverThePlaceAtThePlacesHeight) {
  InspectionTarget* board = Target("Control board");
  VrInspectorLocation* place = Place("Board place", Vector3(2.0f, 0.3f, 3.0f), {board});
  place->RecenterOnTeleport = true;
  List();
  // The learner stands half a metre to the side of the rig's origin.
  head->transform()->localPosition(Vector3(0.5f, 1.6f, 0.0f));
  rig->TeleportTo(0);
  RunFade();
  // The rig lands at 2 - 0.5 = 1.5 on x, which puts the head over the place. The height 0.3 comes
  // from the place alone; the head's 1.6 is not subtracted.
  ExpectNear(rigObject->transform()->position(), Vector3(1.5f, 0.3f, 3.0f));
  EXPECT_NEAR(head->transform()->position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(head->transform()->position().z, 3.0f, 1e-4f);
}

TEST_F(VrRigSetupTest, ControllersAreClonedAndTheirPointersAndToolUiStartWithTheRig) {
  SceneObject* templateObject = SceneObject::Create("Controller template");
  templateObject->SetActive(false);
  auto* model = templateObject->AddComponent<VrController>();
  // The template refers to its own pointer, so a clone has to end up with a reference to its own
  // copy and not to this one.
  model->pointer = templateObject->AddComponent<VRUIInteractablePointer>();
  SceneObject* second = SceneObject::Create("Second rig");
  second->SetActive(false);
  auto* rig2 = second->AddComponent<VrRigSetup>();
  rig2->controllerTemplate = templateObject;
  // A rig made while one exists removes itself and makes nothing.
  ASSERT_EQ(VrRigSetup::Instance(), rig);
  second->SetActive(true);
  // No frame is run in between: the second rig goes while it is being activated.
  EXPECT_FALSE(second->alive());

  // The immediate form is needed, because the old rig must have given up its place as the instance
  // before the new one wakes.
  engine::Object::DestroyImmediate(rigObject);
  SceneObject* made = SceneObject::Create("Rig");
  made->SetActive(false);
  auto* fresh = made->AddComponent<VrRigSetup>();
  fresh->controllerTemplate = templateObject;
  made->SetActive(true);
  Player::Run(1);
  ASSERT_TRUE(fresh->leftController);
  ASSERT_TRUE(fresh->rightController);
  EXPECT_FALSE(fresh->leftController->rightHand);
  EXPECT_TRUE(fresh->rightController->rightHand);
  EXPECT_EQ(fresh->leftController->transform()->parent(), made->transform());
  EXPECT_EQ(fresh->leftController->name(), "LeftController");
  for (VrController* hand : {fresh->leftController.get(), fresh->rightController.get()}) {
    ASSERT_TRUE(hand->pointer);
    // Had the clone kept the template's reference, both hands would share a single pointer.
    EXPECT_NE(hand->pointer.get(), model->pointer.get());
    EXPECT_TRUE(hand->pointer->init);
    EXPECT_EQ(hand->pointer->right, hand->rightHand);
  }
  EXPECT_EQ(VrToolUi::Instance(), made->GetComponent<VrToolUi>());
}

TEST_F(VrRigSetupTest, ClearAnimationAfterAPinchTargetsHalfOnEveryFinger) {
  auto* hand = SceneObject::Create("Hand")->AddComponent<VrController>();
  // The pose sets target weights for each finger; the last argument is the blend time in seconds,
  // kept as a start and an end time.
  hand->PlayAnimation(VrController::GlovePose::Pinch, nullptr, 0.15f);
  EXPECT_TRUE(hand->pinch);
  EXPECT_FLOAT_EQ(hand->targetWeight.thumb, 0.43f);
  EXPECT_FLOAT_EQ(hand->targetWeight.index, 0.53f);
  EXPECT_FLOAT_EQ(hand->endTime - hand->startTime, 0.15f);
  // Set by hand, so that the check below proves ClearAnimation resets it.
  hand->staticPose = true;
  hand->ClearAnimation(0.15f);
  EXPECT_FALSE(hand->pinch);
  EXPECT_FALSE(hand->staticPose);
  for (float w : {hand->targetWeight.thumb, hand->targetWeight.index, hand->targetWeight.middle,
                  hand->targetWeight.ring, hand->targetWeight.pinky})
    EXPECT_FLOAT_EQ(w, 0.5f);
}

TEST_F(VrRigSetupTest, LateParentToTurnsAFractionOfTheRemainingTurnEachFrame) {
  SceneObject* wrist = SceneObject::Create("Wrist");
  wrist->transform()->eulerAngles(Vector3(0.0f, 90.0f, 0.0f));
  SceneObject* panel = SceneObject::Create("Panel");
  panel->transform()->localScale(Vector3(0.5f, 0.5f, 0.5f));
  auto* follow = panel->AddComponent<UI::LateParentTo>();
  follow->target = wrist->transform();
  follow->followSpeed = 2.0f;
  follow->offset = Vector3(0.0f, 0.0f, 2.0f);
  Player::Run(1);
  // 2 per second at 50 frames a second: 4 % of the 90° turn.
  EXPECT_NEAR(panel->transform()->eulerAngles().y, 3.6f, 0.05f);
  Player::Run(1);
  // The second frame takes 4 % of what is left: 0.04 * 86.4 = 3.456, about 7.06 degrees in all.
  // The steps shrink as the panel closes in.
  EXPECT_NEAR(panel->transform()->eulerAngles().y, 3.6f + 0.04f * 86.4f, 0.05f);
  // The offset is taken in the panel's own axes and scale.
  const Vector3 expected = panel->transform()->rotation() * Vector3(0.0f, 0.0f, 1.0f);
  ExpectNear(panel->transform()->position(), expected);

  // A negative speed turns off the smoothing, and the panel takes the whole turn in one frame.
  // With y locked the wrist's 90 degrees are dropped, but its tilt of 30 comes through.
  follow->followSpeed = -1.0f;
  follow->lockYrotation = true;
  wrist->transform()->eulerAngles(Vector3(30.0f, 90.0f, 0.0f));
  Player::Run(1);
  EXPECT_NEAR(panel->transform()->eulerAngles().x, 30.0f, 1e-3f);
  EXPECT_NEAR(panel->transform()->eulerAngles().y, 0.0f, 1e-3f);
}

TEST_F(VrRigSetupTest, HandPivotsTakeTheFirstEntryForTheirControllerModel) {
  auto* adjuster = SceneObject::Create("Pivot")->AddComponent<HandPivotAdjuster>();
  adjuster->transform()->localPosition(Vector3(9.0f, 9.0f, 9.0f));
  adjuster->pivotEntries = {
      {ControllerModel::StandardRuntimeA, Vector3(0.0f, 0.1f, 0.0f), Vector3(10.0f, 0.0f, 0.0f)},
      {ControllerModel::StandardRuntimeB, Vector3(0.0f, 0.2f, 0.0f), Vector3()},
      {ControllerModel::StandardRuntimeB, Vector3(0.0f, 0.3f, 0.0f), Vector3()}};
  // There is no entry for this model, so the pivot keeps the position it had.
  adjuster->Setup(ControllerModel::NativeRuntime);
  ExpectNear(adjuster->transform()->localPosition(), Vector3(9.0f, 9.0f, 9.0f));
  adjuster->Setup(ControllerModel::StandardRuntimeB);
  // Two entries match; the first, 0.2, wins over the later 0.3.
  ExpectNear(adjuster->transform()->localPosition(), Vector3(0.0f, 0.2f, 0.0f));
  adjuster->Setup(ControllerModel::StandardRuntimeA);
  EXPECT_NEAR(adjuster->transform()->localEulerAngles().x, 10.0f, 1e-3f);

  auto* adjustment = SceneObject::Create("Part")->AddComponent<VRTransformAdjustment>();
  adjustment->positionOffset = Vector3(0.0f, 0.0f, 0.05f);
  adjustment->angleOffset = Vector3(0.0f, 30.0f, 0.0f);
  adjustment->Apply();
  // The part starts at rest at the origin, so the result equals the offsets.
  ExpectNear(adjustment->transform()->localPosition(), Vector3(0.0f, 0.0f, 0.05f));
  EXPECT_NEAR(adjustment->transform()->localEulerAngles().y, 30.0f, 1e-3f);
}

TEST_F(VrRigSetupTest, TheRigWaitsForTheLearnerToReturnToTheCentreBeforeTeleporting) {
  InspectionTarget* board = Target("Control board");
  Place("Board place", Vector3(2.0f, 0.0f, 3.0f), {board});
  List();
  SceneObject* marker = SceneObject::Create("Centre marker");
  rig->ReturnToCenterVisualizer = marker;
  // The learner stands 0.6 to the side, too far out: after 0.4 s the routine still waits with its
  // marker shown.
  head->transform()->localPosition(Vector3(0.6f, 1.6f, 0.0f));
  rig->StartRoutine(rig->WaitForPlayerToReturnToCenter(0));
  Player::Run(20);
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_EQ(fade->fadesStarted(), 0);
  // Heights do not count, only the horizontal distance.
  head->transform()->localPosition(Vector3(0.1f, 1.6f, 0.1f));
  Player::Run(2);
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_EQ(fade->fadesStarted(), 1);
}

}  // namespace
}  // namespace Quorvanta::VR::testing
