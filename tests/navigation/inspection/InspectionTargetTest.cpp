/*
 * Exercises inspection targets on the scene that the shared fixture builds: naming, registration
 * for interaction, choice by click, parent chains, exported data and targets that ride another
 * object. A test changes component state directly or through simulated input, runs frames with
 * Player::Run where start or update code has to act, and then reads the camera's chosen target, a
 * transform, the log or the active tweens. The last two tests go through the whole pointer path,
 * from a screen position through the raycaster to the target. Process-wide state such as the
 * input, the VR flag and the interaction lists is shared, so it has to be set before the frames
 * that read it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/serial/FieldJson.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/PhysicsRaycaster.h"
#include "interaction/InteractionConfiguration.h"
#include "interaction/InteractionManager.h"
#include "navigation/inspection/InspectionData.h"
#include "navigation/inspection/InspectorFollowObject.h"
#include "tests/navigation/inspection/InspectionTestSupport.h"

namespace Quorvanta::ViewHandling::testing {
namespace {

using engine::SceneObject;
using engine::Vector3;

class InspectionTargetTest : public InspectionFixture {
 protected:
  // Looks through the list of each filter, so a target counts as registered whichever filter it
  // was filed under.
  static bool Registered(InteractionSystem::IInteractable* interactable) {
    for (const auto& [filter, list] : InteractionSystem::InteractionManager::interactables()) {
      if (std::find(list.begin(), list.end(), interactable) != list.end()) return true;
    }
    return false;
  }
};

TEST_F(InspectionTargetTest, AnEmptyNameIsTheObjectsAndTheFirstOfTwoEqualNamesWins) {
  // The name is read with no frame run in between, so it has to be filled in while the component
  // is being added.
  auto* named = SceneObject::Create("Valve object")->AddComponent<InspectionTarget>();
  EXPECT_EQ(named->LocationName, "Valve object");

  InspectionTarget* first = Target("Twin A", Vector3(1.0f, 0.0f, 0.0f));
  InspectionTarget* second = Target("Twin B", Vector3(2.0f, 0.0f, 0.0f));
  first->LocationName = "Twin";
  second->LocationName = "Twin";
  EXPECT_EQ(camera->FindInspectionTarget("Twin"), first);
  // The second twin is still found under "Twin B", the name its object was created with, although
  // its LocationName has been changed to "Twin".
  EXPECT_EQ(camera->FindInspectionTarget("Twin B"), second);
}

TEST_F(InspectionTargetTest, OnlyATargetWithAnEnabledColliderIsInteractableAndRegistered) {
  auto* bare = SceneObject::Create("Bare")->AddComponent<InspectionTarget>();
  // Gives the component a frame to start in; without it, a missing registration would prove
  // nothing.
  engine::Player::Run(1);
  EXPECT_FALSE(bare->IsInteractable());
  EXPECT_FALSE(Registered(bare));

  EXPECT_TRUE(target->IsInteractable());
  EXPECT_TRUE(Registered(target));
  // An assertion that stops the test here, because the next line dereferences the returned list.
  ASSERT_NE(target->DeviceSnapPoints(), nullptr);
  EXPECT_EQ(target->DeviceSnapPoints()->front().get(), target->transform());
  EXPECT_TRUE(target->GetInteractionConfiguration()->legacy);
  EXPECT_EQ(target->GetInteractionArgs().size(), 1u);
  // The collider's state is read at the time of the call: switching it off changes the answer
  // without another frame.
  target->GetComponent<engine::BoxCollider>()->enabled(false);
  EXPECT_FALSE(target->IsInteractable());
}

TEST_F(InspectionTargetTest, InVrATargetIsNotRegisteredWithTheDevices) {
  // Set before the component is created, so that its start already sees VR. The object has a
  // collider like the registered fixture target, which leaves the VR flag as the difference under
  // test.
  engine::Application::isVR(true);
  SceneObject* object = SceneObject::Create("VR target");
  object->AddComponent<engine::BoxCollider>();
  auto* vrTarget = object->AddComponent<InspectionTarget>();
  engine::Player::Run(1);
  EXPECT_FALSE(Registered(vrTarget));
}

TEST_F(InspectionTargetTest, AClickOrAnEndedInteractionMakesItTheCameraTarget) {
  engine::PointerEventData click;
  // With the orbiter disallowed the click is ignored and no target is chosen; the same click
  // counts once the flag is back on.
  camera->AllowOrbiter = false;
  target->OnPointerClick(click);
  EXPECT_EQ(camera->InspectorObject(), nullptr);
  camera->AllowOrbiter = true;
  target->OnPointerClick(click);
  EXPECT_EQ(camera->InspectorObject(), target);

  InspectionTarget* other = Target("Other", Vector3(2.0f, 0.0f, 0.0f));
  // The end of an interaction needs no device to choose the target, and it replaces the one chosen
  // by the click before.
  other->EndInteract(nullptr, 0);
  EXPECT_EQ(camera->InspectorObject(), other);
}

TEST_F(InspectionTargetTest, AParentChainThatLoopsGivesNoParentAndIsLoggedOnce) {
  InspectionTarget* a = Target("A", Vector3::zero);
  InspectionTarget* b = Target("B", Vector3::zero);
  InspectionTarget* c = Target("C", Vector3::zero);
  // A plain link first: b has parent a, and a has none, so the chain ends and a is returned.
  b->targetParent = a;
  EXPECT_EQ(b->ParentTarget(), a);

  engine::LogCapture log;
  // The chain is now b, a, c and still ends. The next line closes it to b, a, c, b, and from then
  // on b reports no parent.
  a->targetParent = c;
  c->targetParent = b;
  EXPECT_EQ(b->ParentTarget(), nullptr);
  // Asked a second time on purpose: the count below has to stay at 1 although the loop is met
  // twice.
  EXPECT_EQ(b->ParentTarget(), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "loops"), 1u);
  // The shortest loop, a target that is its own parent. It is made after the warnings were
  // counted, so it has no part in that count.
  target->targetParent = target;
  EXPECT_EQ(target->ParentTarget(), nullptr);
}

TEST_F(InspectionTargetTest, InspectionDataHoldsTheWorldPoseAndDistances) {
  target->LocationName = "Furnace front";
  target->transform()->SetPositionAndRotation(Vector3(1.0f, 2.0f, 3.0f),
                                              engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
  target->StartDistance = 1.5f;
  target->MaxDistance = 3.0f;
  const InspectionData data = InspectionData::ToData(*target);
  EXPECT_EQ(data.name, "Furnace front");
  EXPECT_EQ(data.center, Vector3(1.0f, 2.0f, 3.0f));
  // The angle is exported in degrees, and the tolerance allows for rounding on the way through the
  // quaternion.
  EXPECT_NEAR(data.angle.y, 90.0f, 1e-3f);
  EXPECT_FLOAT_EQ(data.distance, 1.5f);
  EXPECT_FLOAT_EQ(data.maxDistance, 3.0f);
  const std::string json = engine::FieldJson::ToJson(data);
  // The quotes are part of each key, so "maxDistance" in the text cannot pass for "distance".
  for (const char* key : {"\"name\"", "\"center\"", "\"angle\"", "\"distance\"", "\"maxDistance\""})
    EXPECT_NE(json.find(key), std::string::npos) << key << " in " << json;
}

TEST_F(InspectionTargetTest, AFollowTargetRidesItsObjectAndTheCameraChasesIt) {
  SceneObject* carrier = SceneObject::Create("Carrier");
  SceneObject* start = SceneObject::Create("Start");
  SceneObject* end = SceneObject::Create("End");
  start->transform()->position(Vector3(0.0f, 0.0f, 0.0f));
  end->transform()->position(Vector3(4.0f, 0.0f, 0.0f));
  end->transform()->rotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
  SceneObject* object = SceneObject::Create("Ride");
  object->AddComponent<engine::BoxCollider>();
  auto* ride = object->AddComponent<InspectorFollowObject>();
  ride->follow = carrier->transform();
  ride->path = {start->transform(), end->transform()};
  camera->RegisterTarget(ride);
  // The carrier is at x = 2 on a path from x = 0 to x = 4, a fraction of 0.5. The ride takes over
  // the carrier's position and blends its direction from the two path points.
  carrier->transform()->position(Vector3(2.0f, 0.0f, 0.0f));
  engine::Player::Run(1);
  EXPECT_EQ(ride->transform()->position(), Vector3(2.0f, 0.0f, 0.0f));
  // Half way: the right axis points between +z and +x.
  const Vector3 right = ride->transform()->right();
  // Start's z axis is +z and End's, turned 90 degrees about y, is +x. Midway between them x and z
  // are equal, and a unit vector then has sqrt(0.5), about 0.707, in both.
  EXPECT_NEAR(right.x, std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(right.z, std::sqrt(0.5f), 1e-3f);

  ride->move(true);
  // The choice takes effect within move(true), before a frame runs, and the ride's own collider
  // stays enabled.
  EXPECT_EQ(camera->InspectorObject(), ride);
  EXPECT_TRUE(object->GetComponent<engine::BoxCollider>()->enabled());
  // Measured before the frames run. The chase closes the gap by a fixed 0.03 a frame, so three
  // frames take 0.09 off it, whatever the distance was.
  const float before = Vector3::Distance(rig->transform()->position(), camera->initPosition());
  engine::Player::Run(3);
  EXPECT_NEAR(Vector3::Distance(rig->transform()->position(), camera->initPosition()),
              before - 3.0f * 0.03f, 1e-3f);
}

// A still target chosen from a follow view flies in and orbits as any other, and Escape
// leaves it.
TEST_F(InspectionTargetTest, AStillTargetChosenWhileFollowingEndsTheChase) {
  SceneObject* carrier = SceneObject::Create("Carrier");
  SceneObject* object = SceneObject::Create("Ride");
  object->AddComponent<engine::BoxCollider>();
  auto* ride = object->AddComponent<InspectorFollowObject>();
  ride->follow = carrier->transform();
  camera->RegisterTarget(ride);
  engine::Player::Run(1);
  ride->move(true);
  // Lets the chase get under way, so that the still target is chosen in the middle of it.
  engine::Player::Run(3);
  camera->InspectorObject(target);
  // Orbiting starts only after the fly-in, so the wait covers the flight; the check that follows
  // confirms that the orbit was really reached.
  engine::Player::RunUntil([this] { return camera->orbitActive(); }, 120);
  EXPECT_TRUE(camera->orbitActive());
  engine::Input::state().PressKey(engine::KeyCode::Escape);
  // Escape is held for one whole frame, so that the camera's update sees it, and released
  // afterwards.
  engine::Player::Run(1);
  engine::Input::state().ReleaseKey(engine::KeyCode::Escape);
  EXPECT_EQ(camera->InspectorObject(), nullptr);
}

TEST_F(InspectionTargetTest, AFollowTargetWithOnePathPointFollowsWithoutTurningLoggedOnce) {
  // Capturing starts before the component exists, so a warning from its start would be counted
  // too.
  engine::LogCapture log;
  SceneObject* carrier = SceneObject::Create("Carrier");
  carrier->transform()->position(Vector3(1.0f, 2.0f, 3.0f));
  auto* ride = SceneObject::Create("Ride")->AddComponent<InspectorFollowObject>();
  ride->follow = carrier->transform();
  ride->path = {carrier->transform()};
  // Three frames rather than one: a warning given on each update would be counted three times, and
  // the test allows one.
  engine::Player::Run(3);
  EXPECT_EQ(ride->transform()->position(), Vector3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "two path points"), 1u);
}

// The rig's camera casts the pointer into the physics world: a click on the target's
// collider reaches the target; one beside it does not.
TEST_F(InspectionTargetTest, APointerClickOnTheCollidersReachesTheTarget) {
  // The camera sits on the rig's first child, which the fixture creates; another child put before
  // it would break this lookup.
  engine::Camera* eye =
      rig->transform()->GetChild(0)->sceneObject()->GetComponent<engine::Camera>();
  eye->sceneObject()->AddComponent<engine::PhysicsRaycaster>();
  engine::UIFactory::CreateEventSystem();
  // One frame lets the raycaster and the event system start before the pointer is used.
  engine::Player::Run(1);
  const Vector3 onTarget = eye->WorldToScreenPoint(target->transform()->position());
  for (const Vector3& at : {onTarget + Vector3(400.0f, 0.0f, 0.0f), onTarget}) {
    // The projected point also carries a z value, which a mouse position has no use for, so only x
    // and y are kept.
    engine::Input::state().SetMousePosition(Vector3(at.x, at.y, 0.0f));
    engine::Input::state().SetMouseButton(0, true);
    // Press and release each get a frame of their own; set within the same frame, the press would
    // be overwritten before it was read.
    engine::Player::Run(1);
    engine::Input::state().SetMouseButton(0, false);
    engine::Player::Run(1);
  }
  EXPECT_EQ(camera->InspectorObject(), target);
}

// A mouse click on a target reaches it twice, through the mouse device's release and
// through the pointer event of the click: the target is chosen once and its fly-in is not
// started again (a restart would replace the flight's tweens).
TEST_F(InspectionTargetTest, AMouseClickChoosesTheTargetOnceThroughTheDeviceAndTheEvent) {
  camera->RecenterOnClick = true;
  // Ten times the fixture's 0.1, so that the flight is still running when its tweens are read a
  // few frames after the click.
  target->TransitionTime = 1.0f;
  engine::Camera* eye =
      rig->transform()->GetChild(0)->sceneObject()->GetComponent<engine::Camera>();
  eye->sceneObject()->AddComponent<engine::PhysicsRaycaster>();
  engine::UIFactory::CreateEventSystem();
  InteractionSystem::InteractionManager::pointerIsTouch() = false;
  SceneObject::Create("Manager")->AddComponent<InteractionSystem::InteractionManager>();
  Json::JsonLoaderObject::finishedLoading() = true;
  // Setup has to settle first: the final comparison lists all active tweens, so nothing but the
  // marker and the flight may still be running by then.
  engine::Player::Run(60);
  // Tween ids run in sequence: one fly-in starts the two after this marker, a restarted
  // fly-in ends them and starts two more.
  engine::TweenSpec<float> marker;
  marker.to = 1.0f;
  // Long enough to outlast the test, so the marker stays active and its id appears in the final
  // list.
  marker.duration = 100.0f;
  marker.onUpdate = [](float) {};
  const int32_t first = engine::TweenManager::Instance().Start(std::move(marker));
  const Vector3 at = eye->WorldToScreenPoint(target->transform()->position());
  engine::Input::state().SetMousePosition(Vector3(at.x, at.y, 0.0f));
  // The pointer rests over the target before the button goes down, so hovering and pressing are
  // separate steps.
  engine::Player::Run(2);
  engine::Input::state().SetMouseButton(0, true);
  engine::Player::Run(1);
  engine::Input::state().SetMouseButton(0, false);
  engine::Player::Run(4);
  ASSERT_EQ(camera->InspectorObject(), target);
  std::vector<int32_t> running = engine::TweenManager::Instance().ActiveIds();
  // Sorted so that the comparison doesn't depend on the manager's order. With a marker id of 7,
  // one fly-in gives 7, 8, 9, while a restarted one would leave 7, 10, 11.
  std::sort(running.begin(), running.end());
  EXPECT_EQ(running, (std::vector<int32_t>{first, first + 1, first + 2}));
}

}  // namespace
}  // namespace Quorvanta::ViewHandling::testing
