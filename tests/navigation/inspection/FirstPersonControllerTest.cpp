/*
 * Checks the walking rig: which keys move it, what happens past a floor edge, what it pushes and
 * how keyboard focus stops it. The fixture runs on a virtual clock of 0.02 s a frame, so distances
 * follow from the number of frames a key is held. Tests press keys through the shared input state
 * and read the rig's position. Focus can be set on the walker directly or reach it through the UI
 * shell.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "navigation/inspection/FirstPersonController.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/dialogs/KeyboardFocus.h"

namespace Quorvanta::ViewHandling::testing {
namespace {

using engine::Input;
using engine::KeyCode;
using engine::Player;
using engine::SceneObject;
using engine::Vector3;

// A rig on a 2 x 2 floor at the origin, facing +z, with one fixed step a frame; the
// scenario has loaded.
class FirstPersonControllerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Time::UseVirtualClock(0.02);
    Input::Reset();
    // A shared flag, not a member of the rig, which is why TearDown sets it back to false.
    Json::JsonLoaderObject::finishedLoading() = true;
    auto* floor = SceneObject::Create("Floor")->AddComponent<engine::BoxCollider>();
    // The floor is 1 unit high and centred at -0.5, so its top is at y 0 and its edges are at 1
    // and -1 on x and z.
    floor->transform()->position(Vector3(0.0f, -0.5f, 0.0f));
    floor->size = Vector3(2.0f, 1.0f, 2.0f);
    rig = SceneObject::Create("Inspector");
    rig->transform()->position(Vector3(0.0f, 0.08f, 0.0f));
    capsule = rig->AddComponent<engine::CharacterController>();
    capsule->center = Vector3(0.0f, 1.0f, 0.0f);
    walker = rig->AddComponent<FirstPersonController>();
    // No gravity by default, so a change of height cannot disturb the tests of horizontal
    // movement.
    walker->m_GravityMultiplier = 0.0f;
    // At 2 units a second and 0.02 s a frame, full run speed is 0.04 units a frame.
    walker->m_RunSpeed = 2.0f;
  }
  void TearDown() override {
    // Input is shared as well; a key left pressed by a failed test would otherwise reach the next
    // one.
    Input::Reset();
    Json::JsonLoaderObject::finishedLoading() = false;
    EngineTest::TearDown();
  }
  // Holds the key for `frames` frames.
  void Hold(KeyCode key, int frames) {
    Input::state().PressKey(key);
    Player::Run(frames);
    // Released after the last frame, so the key counts as held in each of the frames run here.
    Input::state().ReleaseKey(key);
  }
  SceneObject* rig = nullptr;
  engine::CharacterController* capsule = nullptr;
  FirstPersonController* walker = nullptr;
};

TEST_F(FirstPersonControllerTest, TheHorizontalAxisAloneDoesNotMoveTheRig) {
  // Two frames first, so that settling on the floor is not measured as movement.
  Player::Run(2);
  const Vector3 start = rig->transform()->position();
  Hold(KeyCode::RightArrow, 30);
  EXPECT_NEAR(rig->transform()->position().x, start.x, 1e-4f);
  EXPECT_NEAR(rig->transform()->position().z, start.z, 1e-4f);
  // The same hold on the other axis moves the rig, so the earlier standstill was not caused by a
  // rig that cannot walk.
  Hold(KeyCode::UpArrow, 30);
  EXPECT_GT(rig->transform()->position().z, start.z + 0.5f);
  EXPECT_GT(walker->stepCycle(), 0.0f);
}

TEST_F(FirstPersonControllerTest, WalkingOffAnEdgeKeepsTheHeightOnlyWithoutGravity) {
  struct Case {
    float gravity;
    bool keepsHeight;
  };
  for (const Case& c : {Case{0.0f, true}, Case{2.0f, false}}) {
    // The rig is shared by both cases and has to be put back on the floor after the first walk.
    rig->transform()->position(Vector3(0.0f, 0.08f, 0.0f));
    walker->m_GravityMultiplier = c.gravity;
    Player::Run(2);
    const float height = rig->transform()->position().y;
    // At run speed 90 frames would cover 3.6 units, well past the edge at z 1.
    Hold(KeyCode::UpArrow, 90);
    // Asserted first, since the height says nothing about gravity unless the floor has been left
    // behind.
    ASSERT_GT(rig->transform()->position().z, 2.0f) << "walked off the floor";
    EXPECT_EQ(std::abs(rig->transform()->position().y - height) < 1e-3f, c.keepsHeight)
        << "gravity " << c.gravity << ": " << rig->transform()->position().y;
  }
}

TEST_F(FirstPersonControllerTest, AFocusedInputStopsWalkingUntilItIsHidden) {
  SceneObject* field = SceneObject::Create("Field");
  walker->setKeyBoardFocus(field);
  Player::Run(2);
  const float start = rig->transform()->position().z;
  Hold(KeyCode::UpArrow, 20);
  EXPECT_FLOAT_EQ(rig->transform()->position().z, start);
  // Hiding the field is enough to free the walker; nothing reports the focus as lost.
  field->SetActive(false);
  Hold(KeyCode::UpArrow, 20);
  EXPECT_GT(rig->transform()->position().z, start);
}

TEST_F(FirstPersonControllerTest, OnlyANonKinematicBodyInTheWayIsPushed) {
  struct Case {
    bool kinematic;
    bool pushed;
  };
  for (const Case& c : {Case{false, true}, Case{true, false}}) {
    // The crate's near face is at z 0 (0.2 less half of 0.4), so the rig starts 0.8 units short of
    // it.
    rig->transform()->position(Vector3(0.0f, 0.08f, -0.8f));
    SceneObject* crate = SceneObject::Create("Crate");
    // Height 1.0 puts the crate level with the middle of the capsule, whose centre is at 1.08.
    crate->transform()->position(Vector3(0.0f, 1.0f, 0.2f));
    crate->AddComponent<engine::BoxCollider>()->size = Vector3(0.4f, 0.4f, 0.4f);
    auto* body = crate->AddComponent<engine::Rigidbody>();
    body->isKinematic = c.kinematic;
    Player::Run(1);
    Hold(KeyCode::UpArrow, 20);
    EXPECT_EQ(body->velocity.z > 0.0f, c.pushed) << "kinematic " << c.kinematic;
    // The push is bounded by a tenth of the run speed: 0.1 x 2 gives at most 0.2, with a little
    // room for rounding.
    EXPECT_LE(body->velocity.z, 0.1f * walker->m_RunSpeed + 1e-4f);
    // Removed at once, or it would stand in the way of the next case's crate at the same place.
    engine::Object::DestroyImmediate(crate);
  }
}

TEST_F(FirstPersonControllerTest, FocusIsLostByItsHolderOrByNoneAndAHiddenHolderNoLongerBlocks) {
  SceneObject* field = SceneObject::Create("Field");
  SceneObject* other = SceneObject::Create("Other");
  walker->setKeyBoardFocus(field);
  EXPECT_TRUE(walker->keyboardFocusBlocks());

  // Reported by an object that does not hold the focus, so the holder stays. This matters when a
  // new field gains focus before the old one reports its loss.
  walker->loseKeyboardFocus(other);
  EXPECT_EQ(walker->hasKeyboardFocus.get(), field);
  field->SetActive(false);
  EXPECT_FALSE(walker->keyboardFocusBlocks());
  field->SetActive(true);
  walker->loseKeyboardFocus(field);
  EXPECT_EQ(walker->hasKeyboardFocus.get(), nullptr);

  walker->setKeyBoardFocus(other);
  // Null names no particular holder and clears the focus whoever has it.
  walker->loseKeyboardFocus(nullptr);
  EXPECT_FALSE(walker->keyboardFocusBlocks());
}

// The dialogs report focus to the UI shell, which passes it on to the walker.
TEST_F(FirstPersonControllerTest, FocusReportedToTheShellReachesTheWalker) {
  SceneObject* field = SceneObject::Create("Field");
  UI::KeyboardFocus::Gain(field);
  EXPECT_EQ(walker->hasKeyboardFocus.get(), field);
  EXPECT_TRUE(walker->keyboardFocusBlocks());
  UI::KeyboardFocus::Lose(field);
  EXPECT_EQ(walker->hasKeyboardFocus.get(), nullptr);
  // The shell keeps its own record of the holder, which has to be cleared along with the walker's.
  EXPECT_EQ(UI::KeyboardFocus::holder(), nullptr);
}

}  // namespace
}  // namespace Quorvanta::ViewHandling::testing
