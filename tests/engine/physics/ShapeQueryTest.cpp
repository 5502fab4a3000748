/*
 * Checks sphere casts, sphere overlaps, closest points, bounds and the body lookup on small scenes
 * whose answers can be worked out by hand. The cast table builds a new scene for each case after a
 * reset, while the overlap table asks one fixed scene. A cast's distance is how far the sphere's
 * centre travels, and its contact point lies on the collider.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTest.h"

namespace engine::testing {
namespace {

class ShapeQueryTest : public PhysicsTest {};

// With the default size the faces lie one unit from the centre, which the distances in the cast
// table rely on.
BoxCollider* Box(const Vector3& position, const Vector3& size = Vector3(2, 2, 2)) {
  auto* box = SceneObject::Create("Box")->AddComponent<BoxCollider>();
  box->transform()->position(position);
  box->size = size;
  return box;
}

TEST_F(ShapeQueryTest, SphereCastsTouchFacesEdgesAndRoundShapes) {
  struct Case {
    std::string name;
    std::function<void()> build;
    Vector3 origin;
    Vector3 direction;
    float radius;
    bool hit;
    float distance = 0;
    Vector3 point = {};
    Vector3 normal = {};
  };
  const std::vector<Case> cases = {
      {"box face",
       [] {
         Box({0, 0, 5});
       },
       {0, 0, 0},
       {0, 0, 1},
       0.5f,
       true,
       3.5f,
       {0, 0, 4},
       {0, 0, -1}},
      // Passing 0.3 beside the face, the sphere catches the vertical edge at x = 1, z = 4.
      {"box edge",
       [] {
         // The edge is 0.3 beside the path, so at contact the sphere's centre is sqrt(0.25 - 0.09)
         // = 0.4 short of it: 4 - 0.4 = 3.6. The normal is (0.3, 0, -0.4) / 0.5.
         Box({0, 0, 5});
       },
       {1.3f, 0, 0},
       {0, 0, 1},
       0.5f,
       true,
       3.6f,
       {1, 0, 4},
       {0.6f, 0, -0.8f}},
      {"box corner",
       [] {
         // Off by 0.3 in both x and y, the corner lies sqrt(0.18) from the path, which leaves 0.07
         // under the root and a distance of about 3.735.
         Box({0, 0, 5});
       },
       {1.3f, 1.3f, 0},
       {0, 0, 1},
       0.5f,
       true,
       4 - std::sqrt(0.25f - 0.18f),
       {1, 1, 4}},
      {"box passed by",
       [] {
         Box({0, 0, 5});
       },
       {1.51f, 0, 0},
       {0, 0, 1},
       0.5f,
       false},
      {"box overlapped at the start",
       [] {
         // The sphere already reaches z = 4.3, past the face at 4. A collider overlapped at the
         // start is left out, so nothing is hit.
         Box({0, 0, 5});
       },
       {0, 0, 3.8f},
       {0, 0, 1},
       0.5f,
       false},
      {"sphere",
       [] {
         Make<SphereCollider>("Ball", {0, 0, 5});
       },
       {0, 0, 0},
       {0, 0, 1},
       0.5f,
       true,
       4,
       {0, 0, 4.5f},
       {0, 0, -1}},
      {"capsule from above",
       [] {
         auto* c = Make<CapsuleCollider>("Pill", {0, 0, 5});
         // The capsule's top is half its height up, at y = 1.5, so the sphere's centre stops at
         // 1.75 after 9 - 1.75 = 7.25.
         c->height = 3;
       },
       {0, 9, 5},
       {0, -1, 0},
       0.25f,
       true,
       7.25f,
       {0, 1.5f, 5},
       {0, 1, 0}},
      {"radius zero is a ray",
       [] {
         Box({0, 0, 5});
       },
       {0, 0, 0},
       {0, 0, 1},
       0.0f,
       true,
       4,
       {0, 0, 4},
       {0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    c.build();
    RaycastHit hit;
    ASSERT_EQ(Physics::SphereCast(c.origin, c.radius, c.direction, hit), c.hit);
    EXPECT_EQ(Physics::SphereCast(Ray(c.origin, c.direction), c.radius), c.hit);
    if (!c.hit) continue;
    ASSERT_NE(hit.collider(), nullptr);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    ExpectNear(hit.point, c.point);
    // A zero normal in a case means it is not compared, as for the corner.
    if (!(c.normal == Vector3::zero)) ExpectNear(hit.normal, c.normal);
  }
}

TEST_F(ShapeQueryTest, SphereCastDownFromInsideACapsuleFindsTheGround) {
  // A walking rig casts from its own position: its capsule (which the sphere starts in) is
  // not seen, and neither is a trigger when triggers are ignored.
  Box({0, -0.5f, 0}, {10, 1, 10});
  auto* rig = Make<CapsuleCollider>("Rig", {0, 1, 0});
  (void)rig;
  auto* zone = Make<BoxCollider>("Zone", {0, 0.5f, 0});
  zone->isTrigger = true;
  zone->size = {4, 0.2f, 4};
  RaycastHit hit;
  // The ground's top is at y = 0, so the centre drops from 1 to 0.5. The limit of 1 allows that;
  // the limit of 0.4 in the second cast does not.
  ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.5f, Vector3::down, hit, 1.0f, Physics::AllLayers,
                                  QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider()->name(), "Box");
  EXPECT_NEAR(hit.distance, 0.5f, 1e-4f);
  ExpectNear(hit.normal, Vector3::up);
  EXPECT_FALSE(Physics::SphereCast(Ray({0, 1, 0}, Vector3::down), 0.5f, 0.4f, Physics::AllLayers,
                                   QueryTriggerInteraction::Ignore));
}

TEST_F(ShapeQueryTest, OverlapSphereFindsTouchingCollidersInCreationOrder) {
  auto* box = Box({3, 0, 0});                              // faces at x = 2 and 4
  auto* ball = Make<SphereCollider>("Ball", {0, 0, -3});   // radius 0.5
  auto* pill = Make<CapsuleCollider>("Pill", {-3, 0, 0});  // radius 0.5, along y
  auto* turned = Box({0, 0, 4}, {1, 1, 1});
  turned->transform()->rotation(Quaternion::Euler(0, 45, 0));  // corner at z = 4 - 0.707
  auto* trigger = Make<SphereCollider>("Trigger", {0, 3.2f, 0});
  trigger->isTrigger = true;

  struct Case {
    Vector3 center;
    float radius;
    std::vector<Collider*> expected;
  };
  // Touching counts: radius 2 just meets the box's face, and 2.5 just meets the ball and the pill,
  // whose near sides are 3 - 0.5 away. The lists are compared in order, so results must come as
  // created, not by distance.
  const std::vector<Case> cases = {
      {{0, 0, 0}, 1.9f, {}},
      {{0, 0, 0}, 2.0f, {box}},
      {{0, 0, 0}, 2.5f, {box, ball, pill}},
      {{0, 0, 0}, 3.3f, {box, ball, pill, turned, trigger}},
      {{3, 0, 0}, 0.1f, {box}},  // deep inside the box
      {{0, 0, 4}, 0.1f, {turned}},
      {{0, 0, 3.1f}, 0.1f, {}},  // short of the turned box's corner at z = 3.2929
      {{0, 0, 3.1f}, 0.2f, {turned}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    EXPECT_EQ(Physics::OverlapSphere(c.center, c.radius), c.expected);
    EXPECT_EQ(Physics::CheckSphere(c.center, c.radius, Physics::AllLayers), !c.expected.empty());
  }
  EXPECT_TRUE(Physics::OverlapSphere({0, 3.2f, 0}, 0.1f, Physics::AllLayers,
                                     QueryTriggerInteraction::Ignore)
                  .empty());
  box->sceneObject()->layer(8);
  // The mask has every bit set except 8, so the box is passed over even though the sphere is
  // inside it.
  EXPECT_EQ(Physics::OverlapSphere({3, 0, 0}, 0.1f, ~(1 << 8)), std::vector<Collider*>{});
  // A negative radius finds nothing, even at the box's centre.
  EXPECT_FALSE(Physics::CheckSphere({3, 0, 0}, -1.0f));
}

TEST_F(ShapeQueryTest, ClosestPointAndBounds) {
  auto* box = Box({0, 0, 0});
  box->transform()->rotation(Quaternion::Euler(0, 45, 0));
  // Turned by 45 degrees, the 2 by 2 base reaches half its diagonal, sqrt(2), along x and z, while
  // the extent in y stays 1.
  const float d = std::sqrt(2.0f);
  ExpectNear(box->ClosestPoint({5, 0, 0}), {d, 0, 0});              // the corner on the x axis
  ExpectNear(box->ClosestPoint({0.2f, 0.3f, 0}), {0.2f, 0.3f, 0});  // inside: itself
  ExpectNear(box->bounds().extents, {d, 1, d});
  ExpectNear(box->ClosestPointOnBounds({5, 0, 0}), {d, 0, 0});

  auto* ball = Make<SphereCollider>("Ball", {0, 5, 0});
  ball->radius = 2;
  ExpectNear(ball->ClosestPoint({0, 10, 0}), {0, 7, 0});
  ExpectNear(ball->bounds().size(), {4, 4, 4});

  auto* pill = Make<CapsuleCollider>("Pill", {5, 0, 0});
  // Direction 0 lays the capsule along x, from 3 to 7, with the radius of 0.5 left in y and z.
  pill->direction = 0;
  pill->height = 4;
  ExpectNear(pill->bounds().extents, {2, 0.5f, 0.5f});
  ExpectNear(pill->ClosestPoint({5, 3, 0}), {5, 0.5f, 0});
  ExpectNear(pill->ClosestPoint({9, 0, 0}), {7, 0, 0});
}

TEST_F(ShapeQueryTest, AttachedRigidbodyIsTheNearestOnTheObjectOrAbove) {
  SceneObject* root = SceneObject::Create("Root");
  auto* body = root->AddComponent<Rigidbody>();
  SceneObject* child = SceneObject::Create("Child", root->transform());
  auto* childBox = child->AddComponent<BoxCollider>();
  auto* loose = Make<BoxCollider>("Loose", {0, 0, 5});
  EXPECT_EQ(childBox->attachedRigidbody(), body);
  EXPECT_EQ(loose->attachedRigidbody(), nullptr);
  RaycastHit hit;
  // The ray meets the child's box, which has no body of its own, so the hit must name the one on
  // the root.
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down, hit));
  EXPECT_EQ(hit.rigidbody(), body);
}

}  // namespace
}  // namespace engine::testing
