/*
 * Tests the teleport arc from its plotted points to the landing. PlotTrajectory samples a throw,
 * cuts it at the first solid hit and stores that hit; a click then uses the stored hit to move the
 * rig behind a fade, but only if the surface's layer allows it. Most tests call these steps
 * directly, while the last one drives them through the XR pad state. Permission has to be granted
 * before an arc can show.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/runtime/Player.h"
#include "navigation/vr/VrTeleportPointer.h"
#include "tests/navigation/vr/VrTestSupport.h"

namespace Quorvanta::VR::testing {
namespace {

using engine::Player;
using engine::SceneObject;
using engine::Vector3;

// A pointer on a controller at (0, 1, 0), a floor one may land on (top at y 0, from x 1
// to 3) and a wall at x 5.
class VrTeleportPointerTest : public VrFixture {
 protected:
  // Gravity is set to 10 so that the arcs can be worked out by hand. The floor's top is at -0.5 +
  // 0.5 = 0, and the wall's near face is at 5 - 0.1 = 4.9.
  void SetUp() override {
    VrFixture::SetUp();
    engine::Physics::gravity(Vector3(0.0f, -10.0f, 0.0f));
    SceneObject* controller = SceneObject::Create("Controller");
    controller->transform()->position(Vector3(0.0f, 1.0f, 0.0f));
    pointer = controller->AddComponent<VrTeleportPointer>();
    marker = SceneObject::Create("Marker");
    SceneObject::Create("GuideArrow", marker->transform());
    pointer->endPointTemplate = marker;
    floor = Box("Floor", Vector3(2.0f, -0.5f, 0.0f), Vector3(2.0f, 1.0f, 4.0f), "VrTeleportAllow");
    wall = Box("Wall", Vector3(5.0f, 1.0f, 0.0f), Vector3(0.2f, 6.0f, 4.0f), "Default");
    Player::Run(1);
    // Granted after the first frame, so each test begins with an enabled pointer that has already
    // started.
    pointer->ApplyPermission("true");
  }
  // The position is the box's centre and the size its full extent. The layer decides whether an
  // arc may land on it.
  SceneObject* Box(const std::string& name, Vector3 at, Vector3 size, const char* layer) {
    SceneObject* object = SceneObject::Create(name);
    object->transform()->position(at);
    object->AddComponent<engine::BoxCollider>()->size = size;
    object->layer(engine::Layers::NameToLayer(layer));
    return object;
  }
  engine::LineRenderer* arc() const { return pointer->line.get(); }

  VrTeleportPointer* pointer = nullptr;
  SceneObject* marker = nullptr;
  SceneObject* floor = nullptr;
  SceneObject* wall = nullptr;
};

TEST_F(VrTeleportPointerTest, AnArcHasAPointPerStepAndIsCutAtTheFirstHit) {
  // Straight up: nothing is hit, 1 s at 0.1 s is 11 points.
  pointer->PlotTrajectory(Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, 20.0f, 0.0f), 0.1f, 1.0f);
  EXPECT_EQ(arc()->positionCount(), 11);
  EXPECT_EQ(pointer->hit.collider(), nullptr);
  EXPECT_EQ(arc()->startColor, pointer->BeamColor);

  // Forward at 4 m/s: at 0.4 s the arc is at (1.6, 0.2), at 0.5 s below the floor's top.
  pointer->PlotTrajectory(Vector3(0.0f, 1.0f, 0.0f), Vector3(4.0f, 0.0f, 0.0f), 0.1f, 1.0f);
  // There are samples at 0 to 0.5 s, which makes six. The last would be at height 1 - 5 * 0.25 =
  // -0.25, so it is pulled back to the hit on the floor, near x 1.78.
  ASSERT_EQ(arc()->positionCount(), 6);
  ASSERT_NE(pointer->hit.collider(), nullptr);
  EXPECT_EQ(pointer->hit.collider()->sceneObject(), floor);
  EXPECT_NEAR(arc()->GetPosition(5).y, 0.0f, 1e-3f);
  EXPECT_EQ(arc()->startColor, pointer->BeamColor);
  ASSERT_TRUE(pointer->spawnedEndPoint);
  EXPECT_EQ(pointer->spawnedEndPoint->name(), "SpawnedEndPoint");
  EXPECT_TRUE(pointer->spawnedEndPoint->activeSelf());
  EXPECT_NEAR(pointer->spawnedEndPoint->transform()->position().y, 0.0f, 1e-3f);

  // Fast and flat: the wall is hit first, in the denied colour, without a marker.
  pointer->PlotTrajectory(Vector3(0.0f, 1.0f, 0.0f), Vector3(30.0f, 2.0f, 0.0f), 0.1f, 1.0f);
  ASSERT_NE(pointer->hit.collider(), nullptr);
  EXPECT_EQ(pointer->hit.collider()->sceneObject(), wall);
  // After 0.1 s the arc is at x 3 and after 0.2 s it would be at 6, beyond the wall, so the third
  // point is the hit.
  EXPECT_EQ(arc()->positionCount(), 3);
  EXPECT_EQ(arc()->startColor, pointer->DeniedColor);
  // The marker from the previous arc still exists; it is hidden, not destroyed.
  EXPECT_FALSE(pointer->spawnedEndPoint->activeSelf());
}

TEST_F(VrTeleportPointerTest, ATimeStepThatIsNotPositiveGivesNoPoints) {
  // A step of zero or less would never reach the end of the arc, so the line is left empty.
  for (float step : {0.0f, -0.1f}) {
    pointer->PlotTrajectory(Vector3(0.0f, 1.0f, 0.0f), Vector3(4.0f, 0.0f, 0.0f), step, 1.0f);
    EXPECT_EQ(arc()->positionCount(), 0) << step;
  }
}

TEST_F(VrTeleportPointerTest, OnlyABooleanTrueAllowsTheArc) {
  struct Case {
    const char* value;
    bool allowed;
  };
  for (const Case& c : {Case{"true", true}, Case{"TRUE", true}, Case{"True", true}, Case{"", false},
                        Case{"1", false}, Case{"false", false}, Case{"yes", false}}) {
    pointer->ApplyPermission(c.value);
    EXPECT_EQ(pointer->AllowTeleport, c.allowed) << c.value;
    // The permission also switches the component itself, so a forbidden pointer is disabled as
    // well as hidden.
    EXPECT_EQ(pointer->enabled(), c.allowed) << c.value;
    pointer->OnTrackpadTouch();
    EXPECT_EQ(arc()->sceneObject()->activeSelf(), c.allowed) << c.value;
    // Lifts the thumb, so the next case does not begin with an arc left showing.
    pointer->OnTrackpadUnTouch();
  }
  // No running learning resource reads as no parameter.
  pointer->ApplyPermission("true");
  // Permission was granted just before, so the false result comes from this check and not from an
  // earlier state.
  pointer->CheckTeleportSP();
  EXPECT_FALSE(pointer->AllowTeleport);
}

TEST_F(VrTeleportPointerTest, AClickLandsTheHeadOnTheFloorBehindAFade) {
  // The head is away from the rig's origin, so the rig has to land short by (0.3, 0.2) to bring
  // the head over the point.
  head->transform()->localPosition(Vector3(0.3f, 1.6f, 0.2f));
  int actions = 0;
  VrTeleportPointer::OnTeleportCallbacks().push_back(engine::Delegate<>([&actions] { ++actions; }));
  pointer->PlotTrajectory(Vector3(0.0f, 1.0f, 0.0f), Vector3(4.0f, 0.0f, 0.0f), 0.1f, 1.0f);
  // Copied before the click, because the pointer's hit may change afterwards.
  const Vector3 landing = pointer->hit.point;
  pointer->OnTrackpadClick();
  EXPECT_FALSE(arc()->sceneObject()->activeSelf());
  EXPECT_FALSE(pointer->spawnedEndPoint->activeSelf());
  RunFade();
  EXPECT_NEAR(head->transform()->position().x, landing.x, 1e-4f);
  EXPECT_NEAR(head->transform()->position().z, landing.z, 1e-4f);
  // The rig, not the head, takes the floor's height, so the learner keeps standing on it.
  EXPECT_NEAR(rigObject->transform()->position().y, landing.y, 1e-4f);
  EXPECT_EQ(audioUpdates, 1);
  EXPECT_EQ(actions, 1);
}

TEST_F(VrTeleportPointerTest, WallsTerrainAndMissesDoNotTeleport) {
  const int32_t terrain = engine::Layers::NameToLayer("Terrain");
  // A missing layer would make the terrain case pass for the wrong reason.
  ASSERT_GE(terrain, 0);
  struct Case {
    const char* name;
    Vector3 velocity;
  };
  for (const Case& c :
       {Case{"wall", Vector3(30.0f, 2.0f, 0.0f)}, Case{"terrain", Vector3(4.0f, 0.0f, 0.0f)},
        Case{"miss", Vector3(0.0f, 20.0f, 0.0f)}}) {
    // Set anew in each pass, since the terrain case changes the layer. That case throws the same
    // arc that lands in the click test, so only the layer differs.
    floor->layer(std::string(c.name) == "terrain" ? terrain
                                                  : engine::Layers::NameToLayer("VrTeleportAllow"));
    pointer->PlotTrajectory(Vector3(0.0f, 1.0f, 0.0f), c.velocity, 0.1f, 1.0f);
    pointer->OnTrackpadClick();
    // 1.6 s gives a fade and a move the time to show up if the click had started one.
    Player::Run(80);
    EXPECT_EQ(fade->fadesStarted(), 0) << c.name;
    EXPECT_EQ(rigObject->transform()->position(), Vector3()) << c.name;
  }
}

// The rig's tool belt is a trigger box at the learner's waist: an arc that passes through it
// still comes down on the floor.
TEST_F(VrTeleportPointerTest, AnArcPassesThroughTriggerVolumesToTheFloor) {
  // The belt spans x 0.5 to 1.1 and y 0.6 to 1.2. At 0.2 s the arc is at (0.8, 0.8), inside it, so
  // a trigger that counted as a hit would stop the arc in the denied colour.
  SceneObject* belt = Box("Belt", Vector3(0.8f, 0.9f, 0.0f), Vector3(0.6f, 0.6f, 1.0f), "Default");
  belt->GetComponent<engine::BoxCollider>()->isTrigger = true;
  Player::Run(1);
  pointer->PlotTrajectory(Vector3(0.0f, 1.0f, 0.0f), Vector3(4.0f, 0.0f, 0.0f), 0.1f, 1.0f);
  ASSERT_NE(pointer->hit.collider(), nullptr);
  EXPECT_EQ(pointer->hit.collider()->sceneObject(), floor);
  EXPECT_EQ(arc()->startColor, pointer->BeamColor);
}

// The controller's pad drives the arc through the XR input, as a headset feeds it: the
// thumb's touch shows the arc along the controller's aim, a click teleports, lifting the
// thumb hides it; a forbidden arc and a controller that is not connected ignore the pad.
TEST_F(VrTeleportPointerTest, ThePadShowsTheArcAlongTheControllerAndItsClickTeleports) {
  engine::InputState& input = engine::Input::state();
  const auto pad = [&input](engine::XRButton button, bool pressed) {
    input.SetControllerButton(engine::XRHand::Left, button, pressed);
  };
  // Pointed ahead and 20 degrees down: the throw comes down on the floor.
  pointer->transform()->rotation(engine::Quaternion::Euler(20.0f, 90.0f, 0.0f));
  pad(engine::XRButton::Primary2DAxisTouch, true);
  Player::Run(2);
  EXPECT_FALSE(arc()->sceneObject()->activeSelf()) << "controller not connected";
  // Released for a frame, so that the touch after connecting is a new press.
  pad(engine::XRButton::Primary2DAxisTouch, false);
  Player::Run(1);

  input.SetControllerConnected(engine::XRHand::Left, true);
  Player::Run(1);
  pad(engine::XRButton::Primary2DAxisTouch, true);
  Player::Run(2);
  ASSERT_TRUE(arc()->sceneObject()->activeSelf());
  ASSERT_NE(pointer->hit.collider(), nullptr);
  EXPECT_EQ(pointer->hit.collider()->sceneObject(), floor);
  EXPECT_GT(arc()->positionCount(), 2);
  pad(engine::XRButton::Primary2DAxisTouch, false);
  Player::Run(1);
  EXPECT_FALSE(arc()->sceneObject()->activeSelf()) << "thumb lifted";
  // Lifting the thumb only hides the arc; it must not count as a click.
  EXPECT_EQ(fade->fadesStarted(), 0);

  pad(engine::XRButton::Primary2DAxisTouch, true);
  Player::Run(2);
  // Read while the arc still shows, as the place the click is expected to use.
  const Vector3 landing = pointer->hit.point;
  pad(engine::XRButton::Primary2DAxisClick, true);
  Player::Run(1);
  pad(engine::XRButton::Primary2DAxisClick, false);
  EXPECT_FALSE(arc()->sceneObject()->activeSelf()) << "clicked";
  EXPECT_EQ(fade->fadesStarted(), 1);
  RunFade();
  // The floor begins at x 1, so the landing point is on it and away from the rig's start.
  EXPECT_GT(landing.x, 1.0f);
  EXPECT_NEAR(head->transform()->position().x, landing.x, 1e-4f);
  EXPECT_NEAR(head->transform()->position().z, landing.z, 1e-4f);

  // The thumb is lifted before permission goes, so the touch below is a new one and is ignored
  // only because the arc is forbidden.
  pad(engine::XRButton::Primary2DAxisTouch, false);
  Player::Run(1);
  pointer->ApplyPermission("false");
  pad(engine::XRButton::Primary2DAxisTouch, true);
  Player::Run(2);
  EXPECT_FALSE(arc()->sceneObject()->activeSelf()) << "forbidden";
}

}  // namespace
}  // namespace Quorvanta::VR::testing
