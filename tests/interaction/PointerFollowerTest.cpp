/*
 * Moves a simulated mouse pointer over a slanted board and checks how objects follow it. PointerAt
 * sets the screen position and then runs a few frames, so the followers must be set up before it
 * is called. Pointer positions are mostly given as pixel offsets from the board's centre, which
 * keeps the tests independent of the screen size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Player.h"
#include "interaction/MouseFollow.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

using V = engine::Vector3;

// The main camera at the origin looking along +z, in front of it a wide slanted board.
class PointerFollowerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::SceneObject* eye = engine::SceneObject::Create("Main Camera");
    eye->tag("MainCamera");
    camera = eye->AddComponent<engine::Camera>();
    engine::SceneObject* board = engine::SceneObject::Create("Board");
    board->transform()->position(V(0.0f, 0.0f, 5.0f));
    // The tilt about x makes depth change with height on the board, so a hit above the centre
    // differs from it in both y and z.
    board->transform()->localEulerAngles(V(30.0f, 0.0f, 0.0f));
    board->transform()->localScale(V(20.0f, 20.0f, 0.1f));
    plane = board->AddComponent<engine::BoxCollider>();
  }
  void PointerAt(V screen) {
    engine::Input::state().SetMousePosition(screen);
    engine::Player::Run(3);
  }
  // The result changes with the camera and the screen, so it is worked out on each call.
  V Centre() const { return camera->WorldToScreenPoint(V(0.0f, 0.0f, 5.0f)); }
  engine::Camera* camera = nullptr;
  engine::BoxCollider* plane = nullptr;
};

TEST_F(PointerFollowerTest, FollowingOnYMovesYAndZAndOnZOnlyZ) {
  auto* onY = engine::SceneObject::Create("Slider")->AddComponent<MouseFollow>();
  onY->planeCollider = plane;
  onY->Axis = MouseFollow::AxisType::Y;
  auto* onZ = engine::SceneObject::Create("Knob")->AddComponent<MouseFollow>();
  onZ->planeCollider = plane;
  onZ->Axis = MouseFollow::AxisType::Z;
  // The pointer goes sideways as well as up, so an x that is still exactly 0 shows that the
  // follower leaves that axis alone.
  PointerAt(Centre() + V(100.0f, 200.0f, 0.0f));
  const V y = onY->transform()->position();
  EXPECT_EQ(y.x, 0.0f);
  EXPECT_GT(std::fabs(y.y), 0.1f);
  EXPECT_GT(std::fabs(y.z), 0.1f);
  const V z = onZ->transform()->position();
  EXPECT_EQ(z.x, 0.0f);
  EXPECT_EQ(z.y, 0.0f);
  EXPECT_GT(std::fabs(z.z), 0.1f);
}

TEST_F(PointerFollowerTest, OffThePlaneNothingMoves) {
  auto* follow = engine::SceneObject::Create("Slider")->AddComponent<MouseFollow>();
  follow->transform()->position(V(1.0f, 2.0f, 3.0f));
  engine::SceneObject* small = engine::SceneObject::Create("Small");
  small->transform()->position(V(0.0f, 0.0f, 5.0f));
  // This box is unscaled and lies in the middle of the view, so a pointer near the screen corner
  // misses it.
  follow->planeCollider = small->AddComponent<engine::BoxCollider>();
  PointerAt(V(5.0f, 5.0f, 0.0f));
  // Compared exactly, since a miss must not write the position at all.
  EXPECT_EQ(follow->transform()->position(), V(1.0f, 2.0f, 3.0f));
}

TEST_F(PointerFollowerTest, APivotWithThePointerToTheRightTurnsNinetyDegrees) {
  auto* pivot = engine::SceneObject::Create("Dial")->AddComponent<MouseFollowRotation>();
  pivot->transform()->position(V(0.0f, 0.0f, 5.0f));
  pivot->Rotation = MouseFollowRotation::RotationType::Pivot;
  // The dial sits at the board's centre, so the pointer is level with it; straight right counts as
  // 90 degrees here, not 0.
  PointerAt(Centre() + V(200.0f, 0.0f, 0.0f));
  EXPECT_NEAR(pivot->transform()->localEulerAngles().z, 90.0f, 1e-3f);
  // The helper alone: a first point directly above the second also gives 90.
  EXPECT_FLOAT_EQ(MouseFollowRotation::AngleBetweenPoints({0.0f, 1.0f}, {0.0f, 0.0f}), 90.0f);
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
