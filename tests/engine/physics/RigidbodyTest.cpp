/*
 * Checks how bodies move under forces, drag and constraints, and how a collider finds the body it
 * belongs to. The motion tests run whole frames and compare velocity and position with values
 * worked out for 0.02 s steps. A force waits until the step, which turns it into velocity and then
 * moves the body with that velocity. The last test edits one hierarchy bit by bit and asks for the
 * body after each change.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Player.h"
#include "tests/engine/physics/PhysicsTest.h"

namespace engine::testing {
namespace {

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, ForcesBecomeVelocityOnTheNextFixedStep) {
  struct Case {
    std::string name;
    ForceMode mode;
    Vector3 force;
    Vector3 velocity;  // after one 0.02 s step, mass 2
  };
  // Impulse and force are divided by the mass of 2, the other two modes are not; force and
  // acceleration are also scaled by the step time. So an impulse of 1 gives 0.5, a velocity change
  // of 1 gives 1.
  const std::vector<Case> cases = {
      {"impulse", ForceMode::Impulse, {1, 0, 0}, {0.5f, 0, 0}},
      {"velocity change", ForceMode::VelocityChange, {1, 0, 0}, {1, 0, 0}},
      {"force", ForceMode::Force, {100, 0, 0}, {1, 0, 0}},               // 100 / 2 * 0.02
      {"acceleration", ForceMode::Acceleration, {0, 50, 0}, {0, 1, 0}},  // 50 * 0.02
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    Time::UseVirtualClock(0.02);
    auto* body = Make<Rigidbody>("Body", {1, 2, 3});
    body->mass = 2;
    body->AddForce(c.force, c.mode);
    EXPECT_EQ(body->velocity, Vector3::zero);  // not before the step
    Player::Run(1);
    ExpectNear(body->velocity, c.velocity, 1e-5f);
    // The move uses the velocity just gained, not the old zero: the impulse case ends this step at
    // x = 1 + 0.5 * 0.02 = 1.01.
    ExpectNear(body->transform()->position(), Vector3(1, 2, 3) + c.velocity * 0.02f, 1e-5f);
    Player::Run(1);  // the force was used up; the velocity stays
    ExpectNear(body->velocity, c.velocity, 1e-5f);
    ExpectNear(body->transform()->position(), Vector3(1, 2, 3) + c.velocity * 0.04f, 1e-5f);
  }
}

TEST_F(RigidbodyTest, ImpulseAtAPointPushesWithoutSpin) {
  auto* body = Make<Rigidbody>("Body");
  // The point lies one unit above the body's origin, yet the whole impulse goes into velocity and
  // the spin stays exactly zero.
  body->AddForceAtPosition({0.1f, 0, 0}, {0, 1, 0}, ForceMode::Impulse);
  Player::Run(1);
  ExpectNear(body->velocity, {0.1f, 0, 0}, 1e-6f);
  EXPECT_EQ(body->angularVelocity, Vector3::zero);
}

TEST_F(RigidbodyTest, KinematicFrozenInactiveAndGravityOnlyBodiesStayPut) {
  auto* kinematic = Make<Rigidbody>("Kinematic");
  kinematic->isKinematic = true;
  kinematic->AddForce({1, 0, 0}, ForceMode::VelocityChange);

  auto* frozen = Make<Rigidbody>("Frozen");
  // Freezing X drops that part of the push while Y keeps its 1, so five steps give y = 5 * 0.02 =
  // 0.1. The rotation holds against the angular velocity set below.
  frozen->constraints =
      RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation;
  frozen->AddForce({1, 1, 0}, ForceMode::VelocityChange);
  frozen->angularVelocity = {0, 3, 0};

  auto* asleep = Make<Rigidbody>("Inactive");
  asleep->velocity = {1, 0, 0};
  asleep->sceneObject()->SetActive(false);

  auto* falling = Make<Rigidbody>("Gravity");  // useGravity, but nothing to land on
  Player::Run(5);

  EXPECT_EQ(kinematic->transform()->position(), Vector3::zero);
  EXPECT_EQ(kinematic->velocity, Vector3::zero);
  ExpectNear(frozen->velocity, {0, 1, 0});
  ExpectNear(frozen->transform()->position(), {0, 0.1f, 0});
  EXPECT_EQ(frozen->transform()->rotation(), Quaternion::identity);
  EXPECT_EQ(asleep->transform()->position(), Vector3::zero);
  EXPECT_EQ(falling->transform()->position(), Vector3::zero);
}

TEST_F(RigidbodyTest, DragSlowsAndAngularVelocityTurns) {
  auto* body = Make<Rigidbody>("Body");
  body->drag = 50;  // 1 / (1 + 50 * 0.02) halves the speed each step
  // Without angular drag both steps turn the full 45 degrees and add up to 90.
  body->angularDrag = 0;
  body->velocity = {4, 0, 0};
  body->angularVelocity = {0, Mathf::PI / 0.02f / 4.0f, 0};  // 45 degrees per step
  Player::Run(2);
  ExpectNear(body->velocity, {1, 0, 0});
  // Drag acts before the move: the speed goes 4, 2, 1, so the steps cover 0.04 and 0.02.
  ExpectNear(body->transform()->position(), {(2 + 1) * 0.02f, 0, 0});
  ExpectNear(body->transform()->eulerAngles(), {0, 90, 0}, 1e-3f);
}

TEST_F(RigidbodyTest, NonFiniteForcesAreIgnored) {
  auto* body = Make<Rigidbody>("Body");
  body->AddForce({std::nanf(""), 0, 0}, ForceMode::Impulse);
  body->AddForce({Mathf::Infinity, 0, 0});
  Player::Run(1);
  EXPECT_EQ(body->velocity, Vector3::zero);
  EXPECT_EQ(body->transform()->position(), Vector3::zero);
}

TEST_F(RigidbodyTest, ACopyIsABodyOfItsOwn) {
  auto* body = Make<Rigidbody>("Body");
  body->mass = 3;
  body->isKinematic = true;
  SceneObject* copy = SceneObject::Create("Copy");
  // The clone goes onto another object with the mass and kinematic flag carried over, but shares
  // neither: releasing it below leaves the original kinematic and in place.
  auto* cloned = static_cast<Rigidbody*>(copy->AttachComponent(body->Clone()));
  ASSERT_NE(cloned, nullptr);
  EXPECT_EQ(cloned->mass, 3);
  EXPECT_TRUE(cloned->isKinematic);
  cloned->isKinematic = false;
  cloned->velocity = {0, 0, 1};
  Player::Run(1);
  ExpectNear(copy->transform()->position(), {0, 0, 0.02f});
  EXPECT_EQ(body->transform()->position(), Vector3::zero);
}

// A collider's body is kept between questions: after each change to the hierarchy or to the
// bodies on it, the collider (and a ray's hit) names the body of its nearest object with one.
TEST_F(RigidbodyTest, AColliderFollowsItsBodyThroughHierarchyChanges) {
  auto* outer = Make<Rigidbody>("Outer");
  auto* other = Make<Rigidbody>("Other");
  SceneObject* middle = SceneObject::Create("Middle", outer->transform());
  auto* box = SceneObject::Create("Box", middle->transform())->AddComponent<BoxCollider>();
  SceneObject* boxObject = box->sceneObject();
  // Holds the body added last. The lambdas capture it by reference, so they see the current one
  // when they run.
  Rigidbody* added = nullptr;
  struct Step {
    std::string name;
    std::function<void()> change;
    std::function<Rigidbody*()> expected;
  };
  // The steps build on each other: each starts from the hierarchy the one before left, so their
  // order matters.
  const std::vector<Step> steps = {
      {"two levels up", [] {}, [&] { return outer; }},
      {"a body added between", [&] { added = middle->AddComponent<Rigidbody>(); },
       [&] { return added; }},
      {"that body destroyed at once", [&] { Object::DestroyImmediate(added); },
       [&] { return outer; }},
      {"the middle moved under another body",
       [&] { middle->transform()->parent(other->transform()); }, [&] { return other; }},
      {"a body on the collider's own object", [&] { added = boxObject->AddComponent<Rigidbody>(); },
       [&] { return added; }},
      {"that body destroyed at the frame's end",
       [&] {
         Object::Destroy(added);
         Player::Run(1);
       },
       [&] { return other; }},
      {"the middle made a root", [&] { middle->transform()->parent(nullptr); },
       [] { return static_cast<Rigidbody*>(nullptr); }},
      {"the collider moved under the first body",
       [&] { boxObject->transform()->parent(outer->transform()); }, [&] { return outer; }},
      {"the first body destroyed at once", [&] { Object::DestroyImmediate(outer); },
       [] { return static_cast<Rigidbody*>(nullptr); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Without this call nothing would be kept yet, and a stale answer could not show up.
    box->attachedRigidbody();  // kept from before the change
    step.change();
    EXPECT_EQ(box->attachedRigidbody(), step.expected());
    EXPECT_EQ(box->attachedRigidbody(), step.expected()) << "asked again";
    RaycastHit hit;
    // Destroying a body removes the component and leaves its object, so the box under the first
    // body can still be hit in the last step.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, -5}, {0, 0, 1}), hit)) << "the box is hit";
    EXPECT_EQ(hit.rigidbody(), step.expected());
  }
}

}  // namespace
}  // namespace engine::testing
