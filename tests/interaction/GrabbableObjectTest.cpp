/*
 * Checks the life of a grabbed object: grabbing stills the body and moves the state on, fixed
 * steps record positions, and releasing turns the last of them into a throw. Further tests cover
 * the return to the VR rig, the camera lock, placement bounds and the collision wait, and two look
 * at AttachPointMover. The fixture's part switches between Loose and Held through pointer
 * conditions. Most tests call the fixed step by hand, so the position at each sample is known
 * exactly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "interaction/ActionBounds.h"
#include "interaction/AttachPointMover.h"
#include "interaction/GrabbableObject.h"
#include "interaction/InteractionConfiguration.h"
#include "navigation/VrRigSetup.h"
#include "navigation/inspection/InspectionController.h"
#include "tests/interaction/InteractionTestSupport.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

class GrabbableObjectTest : public InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    grabbable = Make<GrabbableObject>("Part");
    body = grabbable->sceneObject()->AddComponent<engine::Rigidbody>();
    AddState(grabbable, "Loose", {{"Held", Condition::PointerDown}});
    AddState(grabbable, "Held", {{"Loose", Condition::PointerUp}});
    grabbable->changeState("Loose");
    engine::Player::Run(1);
  }
  // One fixed step with the object at `x`.
  void StepAt(float x) {
    grabbable->transform()->position(engine::Vector3{x, 0.0f, 0.0f});
    // The step is called directly through the base class, so nothing else in the scene moves and
    // the clock stands still.
    static_cast<engine::Behaviour*>(grabbable)->FixedUpdate();
  }
  // The body's velocity once the release impulse is applied.
  engine::Vector3 Thrown() {
    // The time step is tiny, so the body hardly moves while the pending impulse turns into
    // velocity.
    body->Integrate(1e-6f);
    return body->velocity;
  }

  GrabbableObject* grabbable = nullptr;
  engine::Rigidbody* body = nullptr;
};

// The body is given a speed first, so that the grab has something to stop. Gravity is off only
// while the object is held.
TEST_F(GrabbableObjectTest, AGrabHoldsStillAndFinishesTheStep) {
  EXPECT_TRUE(Registered(grabbable));
  body->velocity = engine::Vector3{3.0f, 0.0f, 0.0f};
  grabbable->BeginInteract(&device);
  EXPECT_TRUE(grabbable->grabbed());
  EXPECT_FALSE(body->useGravity);
  EXPECT_FLOAT_EQ(body->velocity.x, 0.0f);
  EXPECT_EQ(grabbable->CurrentStateName, "Held");
  EXPECT_TRUE(grabbable->isFinished);
  grabbable->EndInteract(&device, 0);
  EXPECT_FALSE(grabbable->grabbed());
  EXPECT_TRUE(body->useGravity);
  EXPECT_EQ(grabbable->CurrentStateName, "Loose");
}

TEST_F(GrabbableObjectTest, AHeldObjectKeepsItsLastThreePositions) {
  grabbable->BeginInteract(&device);
  // Four steps for three places: the oldest sample, 1, drops out and the rest stay in order,
  // oldest first.
  for (float x : {1.0f, 2.0f, 3.0f, 4.0f})
    StepAt(x);
  const std::vector<float> xs = {grabbable->lastPos()[0].x, grabbable->lastPos()[1].x,
                                 grabbable->lastPos()[2].x};
  EXPECT_EQ(grabbable->lastPos().size(), 3u);
  EXPECT_EQ(xs, (std::vector<float>{2.0f, 3.0f, 4.0f}));
  EXPECT_TRUE(grabbable->hasBeenGrabbed());
}

// Only the last two samples count. With a step of 0.02 s, for example, moving from 0 to 1 gives
// 50, and going on to 1.5 gives 0.5 / 0.02 = 25, not the average over the whole move.
TEST_F(GrabbableObjectTest, TheReleaseThrowsWithTheLastStepsVelocity) {
  const float step = engine::Time::fixedDeltaTime();
  struct Case {
    std::vector<float> positions;
    float velocity;
  };
  // No fixed step while held: one sample only, so the object drops still.
  const std::vector<Case> cases = {{{}, 0.0f}, {{1.0f}, 1.0f / step}, {{1.0f, 1.5f}, 0.5f / step}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.positions.size());
    // The position must be reset before the grab, because the grab takes the first sample. Left
    // where the previous case ended, it would change the measured distance.
    grabbable->transform()->position(engine::Vector3{});
    body->velocity = engine::Vector3{};
    grabbable->BeginInteract(&device);
    for (float x : c.positions)
      StepAt(x);
    grabbable->EndInteract(&device, 0);
    const engine::Vector3 thrown = Thrown();
    EXPECT_NEAR(thrown.x, c.velocity, 1e-3f);
    EXPECT_FLOAT_EQ(thrown.y, 0.0f);
  }
  grabbable->VelocityMultiplier = 2.0f;
  body->velocity = engine::Vector3{};
  grabbable->transform()->position(engine::Vector3{});
  grabbable->BeginInteract(&device);
  StepAt(1.0f);
  grabbable->EndInteract(&device, 0);
  EXPECT_NEAR(Thrown().x, 2.0f / step, 1e-3f);
}

// In VR a released object left out of the rig's range comes back after `ReturnTime`;
// one in range, or never grabbed, stays.
TEST_F(GrabbableObjectTest, InVrAnObjectLeftFarAwayComesBackToTheRig) {
  // This flag belongs to the whole application, so the last line of the test sets it back for the
  // tests that follow.
  engine::Application::isVR(true);
  auto* rig = engine::SceneObject::Create("Rig")->AddComponent<VrRigSetup>();
  // With the rig at x = 10, the object is 1 away at x = 9, which is in range, and 10 away at x =
  // 0, which is not.
  rig->transform()->position(engine::Vector3{10.0f, 0.0f, 0.0f});
  grabbable->ReturnWhenOutOfRange = true;
  grabbable->ReturnTime = 5.0f;
  const auto fixedStep = [this] { static_cast<engine::Behaviour*>(grabbable)->FixedUpdate(); };

  fixedStep();
  EXPECT_FLOAT_EQ(grabbable->transform()->position().x, 0.0f) << "never grabbed";
  grabbable->BeginInteract(&device);
  StepAt(9.0f);
  grabbable->EndInteract(&device, 0);
  fixedStep();
  EXPECT_FLOAT_EQ(grabbable->transform()->position().x, 9.0f) << "in range";

  grabbable->transform()->position(engine::Vector3{0.0f, 0.0f, 0.0f});
  fixedStep();
  EXPECT_FLOAT_EQ(grabbable->transform()->position().x, 0.0f) << "not out of range long enough";
  // The clock stands still here: a negative wait stands for the time gone by.
  grabbable->ReturnTime = -1.0f;
  body->velocity = engine::Vector3{1.0f, 0.0f, 0.0f};
  fixedStep();
  // The object lands at the rig, 0.5 above it, and loses its speed so that it does not drift off
  // again.
  EXPECT_FLOAT_EQ(grabbable->transform()->position().x, 10.0f);
  EXPECT_FLOAT_EQ(grabbable->transform()->position().y, 0.5f);
  EXPECT_FLOAT_EQ(body->velocity.x, 0.0f);
  engine::Application::isVR(false);
}

// The controller is created after the part's first frame and is not handed to it, so the grab must
// find it by itself.
TEST_F(GrabbableObjectTest, WhileHeldTheCameraDoesNotOrbit) {
  auto* camera =
      engine::SceneObject::Create("Inspector")->AddComponent<ViewHandling::InspectionController>();
  camera->AllowOrbiter = true;
  grabbable->BeginInteract(&device);
  EXPECT_FALSE(camera->AllowOrbiter);
  grabbable->EndInteract(&device, 0);
  EXPECT_TRUE(camera->AllowOrbiter);
}

TEST_F(GrabbableObjectTest, TouchingBoundsOfItsPlacementFilterFinishesTheObject) {
  AddState(grabbable, "On Finish");
  grabbable->interactionConfiguration = std::make_shared<InteractionConfiguration>();
  grabbable->interactionConfiguration->placementFilter = "7";
  struct Case {
    int32_t boundsId;
    const char* state;
  };
  // The filter must match the whole number: 70 contains a 7 but leaves the state alone. It goes
  // first because the object stays finished once 7 has matched.
  for (const Case c : {Case{70, "Loose"}, Case{7, "On Finish"}}) {
    SCOPED_TRACE(c.boundsId);
    engine::SceneObject* socket = engine::SceneObject::Create("Socket");
    auto* collider = socket->AddComponent<engine::BoxCollider>();
    socket->AddComponent<ActionBounds>()->boundsId = c.boundsId;
    grabbable->OnTriggerEnter(*collider);
    EXPECT_EQ(grabbable->CurrentStateName, c.state);
  }
}

// Left alone, the routine ends the ignoring within the 40 frames. A grab cancels it, so the pair
// is still ignored afterwards, and the expected value equals `grabInBetween`.
TEST_F(GrabbableObjectTest, GrabbingStopsTheWaitThatLetsCollidersCollideAgain) {
  engine::SceneObject* shelf = engine::SceneObject::Create("Shelf");
  auto* shelfCollider = shelf->AddComponent<engine::BoxCollider>();
  auto* own = grabbable->GetComponent<engine::Collider>();
  for (const bool grabInBetween : {false, true}) {
    SCOPED_TRACE(grabInBetween ? "grabbed" : "left alone");
    engine::Physics::IgnoreCollision(own, shelfCollider, true);
    grabbable->StartRoutine(grabbable->StopIgnoreCollision(grabbable->sceneObject(), shelf),
                            "StopIgnoreCollision");
    if (grabInBetween) grabbable->BeginInteract(&device);
    engine::Player::Run(40);
    EXPECT_EQ(engine::Physics::GetIgnoreCollision(own, shelfCollider), grabInBetween);
    if (grabInBetween) grabbable->EndInteract(&device, 0);
  }
}

// The projection is limited to the segment. On a length of 2, x = 5 would lie at 2.5 lengths and
// is pulled back to the end; x = -3 is pulled up to the start.
TEST(AttachPointMoverTest, TheNearestPointOfASegmentStaysOnTheSegment) {
  using V = engine::Vector3;
  struct Case {
    V point;
    V nearest;
  };
  const V start(0, 0, 0);
  const V end(2, 0, 0);
  for (const Case c : {Case{V(1, 1, 0), V(1, 0, 0)}, Case{V(5, 1, 0), V(2, 0, 0)},
                       Case{V(-3, 0, 2), V(0, 0, 0)}}) {
    const V found = AttachPointMover::FindNearestPointOnLine(start, end, c.point);
    EXPECT_NEAR(found.x, c.nearest.x, 1e-5f);
    EXPECT_NEAR(found.y, c.nearest.y, 1e-5f);
    EXPECT_NEAR(found.z, c.nearest.z, 1e-5f);
  }
  // A segment of no length has no direction to project on, so the start itself is expected.
  EXPECT_EQ(AttachPointMover::FindNearestPointOnLine(start, start, V(1, 1, 1)), start);
}

// The hand is taken from the object's name and is read only after a frame has run.
TEST_F(GrabbableObjectTest, AnAttachPointNamedRightIsTheRightHands) {
  for (const char* name : {"Right", "Left"}) {
    auto* mover = engine::SceneObject::Create(name)->AddComponent<AttachPointMover>();
    engine::Player::Run(1);
    EXPECT_EQ(mover->rightHand, std::string(name) == "Right");
  }
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
