#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTest.h"

namespace engine::testing {
namespace {

// Queries keep each collider's world shape between calls; these tests change a collider
// after a query and check that the next query sees it where it now is.
class ShapeCacheTest : public PhysicsTest {};

bool RayHits(const Vector3& origin, const Vector3& direction, Collider* expected) {
  RaycastHit hit;
  return Physics::Raycast(origin, direction, hit, 100.0f) && hit.collider() == expected;
}

bool Overlaps(const Vector3& position, float radius, Collider* expected) {
  for (Collider* c : Physics::OverlapSphere(position, radius))
    if (c == expected) return true;
  return false;
}

struct ChangeCase {
  std::string name;
  std::function<Collider*()> make;  // a collider around (0, 0, 5)
  std::function<void(Collider&)> change;
  Vector3 oldPlace;  // inside the collider before the change only
  Vector3 newPlace;  // inside the collider after the change only
};

Collider* Box() {
  auto* box = SceneObject::Create("Box")->AddComponent<BoxCollider>();
  box->transform()->position({0, 0, 5});
  return box;
}

TEST_F(ShapeCacheTest, ChangedColliderIsFoundAtItsNewPlaceOnly) {
  const std::vector<ChangeCase> cases = {
      {"moved",
       Box,
       [](Collider& c) {
         c.transform()->position({4, 0, 5});
       },
       {0, 0, 5},
       {4, 0, 5}},
      {"parent moved",
       Box,
       [](Collider& c) {
         Transform* parent = SceneObject::Create("Parent")->transform();
         c.transform()->SetParent(parent);
         parent->position({0, 4, 0});
       },
       {0, 0, 5},
       {0, 4, 5}},
      {"rotated long box",
       [] {
         auto* box = static_cast<BoxCollider*>(Box());
         box->size = {6, 0.5f, 0.5f};
         return box;
       },
       [](Collider& c) { c.transform()->rotation(Quaternion::Euler(0, 0, 90)); },
       {2.5f, 0, 5},
       {0, 2.5f, 5}},
      {"box centre",
       Box,
       [](Collider& c) {
         static_cast<BoxCollider&>(c).center = {0, -4, 0};
       },
       {0, 0, 5},
       {0, -4, 5}},
      {"box size",
       [] {
         auto* box = static_cast<BoxCollider*>(Box());
         box->size = {3, 0.5f, 0.5f};
         return box;
       },
       [](Collider& c) {
         static_cast<BoxCollider&>(c).size = {0.5f, 3, 0.5f};
       },
       {1.2f, 0, 5},
       {0, 1.2f, 5}},
      {"scaled",
       Box,
       [](Collider& c) {
         c.transform()->localScale({0.2f, 8, 0.2f});
         static_cast<BoxCollider&>(c).center = {0, 0.4f, 0};
       },
       {0.4f, 0, 5},
       {0, 5, 5}},
      {"sphere centre and radius",
       [] {
         auto* sphere = SceneObject::Create("Sphere")->AddComponent<SphereCollider>();
         sphere->transform()->position({0, 0, 5});
         sphere->radius = 1;
         return sphere;
       },
       [](Collider& c) {
         auto& sphere = static_cast<SphereCollider&>(c);
         sphere.center = {3, 0, 0};
         sphere.radius = 0.25f;
       },
       {0, 0, 5},
       {3, 0, 5}},
      {"capsule direction",
       [] {
         auto* capsule = SceneObject::Create("Capsule")->AddComponent<CapsuleCollider>();
         capsule->transform()->position({0, 0, 5});
         capsule->radius = 0.25f;
         capsule->height = 6;
         return capsule;
       },
       [](Collider& c) { static_cast<CapsuleCollider&>(c).direction = 0; },
       {0, 2.5f, 5},
       {2.5f, 0, 5}},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    Collider* collider = c.make();
    // Rays along +z through each place, from behind the collider.
    const Vector3 ahead(0, 0, 1);
    const Vector3 behind(0, 0, -20);
    // First queries fill the cache with the old shape.
    ASSERT_TRUE(RayHits(c.oldPlace + behind, ahead, collider));
    ASSERT_TRUE(Overlaps(c.oldPlace, 0.05f, collider));
    ASSERT_FALSE(Overlaps(c.newPlace, 0.05f, collider));
    c.change(*collider);
    EXPECT_TRUE(RayHits(c.newPlace + behind, ahead, collider));
    EXPECT_FALSE(RayHits(c.oldPlace + behind, ahead, collider));
    EXPECT_TRUE(Overlaps(c.newPlace, 0.05f, collider));
    EXPECT_FALSE(Overlaps(c.oldPlace, 0.05f, collider));
    EXPECT_EQ(Physics::CheckSphere(c.oldPlace, 0.05f), false);
    EXPECT_EQ(Physics::CheckSphere(c.newPlace, 0.05f), true);
  }
}

// A collider taken out of the queries (its object or a parent inactive, or the collider
// disabled), changed while out, then put back: the first query after that meets it at its
// new place, and queries while it is out meet nothing there.
struct ReturnCase {
  std::string name;
  std::function<void(Collider&, bool)> takePart;  // false: take out, true: put back
  std::function<void(Collider&)> change;
};

TEST_F(ShapeCacheTest, ColliderPutBackIntoQueriesIsFoundAtItsNewPlace) {
  auto parentOf = [](Collider& c) { return c.transform()->parent()->sceneObject(); };
  const std::vector<ReturnCase> cases = {
      {"object re-activated after a move",
       [](Collider& c, bool on) { c.sceneObject()->SetActive(on); },
       [](Collider& c) {
         c.transform()->position({4, 0, 5});
       }},
      {"parent re-activated after the parent moved",
       [&](Collider& c, bool on) { parentOf(c)->SetActive(on); },
       [&](Collider& c) {
         parentOf(c)->transform()->position({4, 0, 0});
       }},
      {"collider re-enabled after a scale", [](Collider& c, bool on) { c.enabled(on); },
       [](Collider& c) {
         c.transform()->localScale({20, 1, 1});
         auto& box = static_cast<BoxCollider&>(c);
         box.size = {0.05f, 1, 1};
         box.center = {0.2f, 0, 0};
       }},
      {"parent re-activated after the parent scaled",
       [&](Collider& c, bool on) { parentOf(c)->SetActive(on); },
       [&](Collider& c) {
         parentOf(c)->transform()->localScale({20, 1, 1});
         auto& box = static_cast<BoxCollider&>(c);
         box.size = {0.05f, 1, 1};
         box.center = {0.2f, 0, 0};
       }},
  };
  const Vector3 oldPlace(0, 0, 5);
  const Vector3 newPlace(4, 0, 5);
  const Vector3 ahead(0, 0, 1);
  const Vector3 behind(0, 0, -20);
  for (const ReturnCase& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    Transform* parent = SceneObject::Create("Parent")->transform();
    Collider* collider = Box();
    collider->transform()->SetParent(parent);
    // A second collider far off, so that every query scans more than the changed one.
    Make<BoxCollider>("Other", {-30, 0, 5});
    ASSERT_TRUE(RayHits(oldPlace + behind, ahead, collider));
    ASSERT_TRUE(Physics::CheckSphere(oldPlace, 0.05f));

    c.takePart(*collider, false);
    EXPECT_FALSE(Physics::Raycast(oldPlace + behind, ahead, 100.0f));
    EXPECT_FALSE(Physics::CheckSphere(oldPlace, 0.05f));
    c.change(*collider);
    EXPECT_FALSE(Physics::Raycast(newPlace + behind, ahead, 100.0f));
    EXPECT_FALSE(Physics::Linecast(newPlace + behind, newPlace));

    c.takePart(*collider, true);
    EXPECT_TRUE(RayHits(newPlace + behind, ahead, collider));
    EXPECT_FALSE(RayHits(oldPlace + behind, ahead, collider));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Linecast(newPlace + behind, newPlace, hit));
    EXPECT_EQ(hit.collider(), collider);
    EXPECT_TRUE(Overlaps(newPlace, 0.05f, collider));
    EXPECT_FALSE(Physics::CheckSphere(oldPlace, 0.05f));
  }
}

TEST_F(ShapeCacheTest, ColliderAddedOrRemovedBetweenQueriesCounts) {
  Collider* first = Box();
  const Vector3 origin(0, 0, 0);
  const Vector3 ahead(0, 0, 1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(origin, ahead, hit, 100.0f));
  EXPECT_EQ(hit.collider(), first);

  // A nearer collider added after the query is the new nearest hit.
  auto* nearer = SceneObject::Create("Nearer")->AddComponent<BoxCollider>();
  nearer->transform()->position({0, 0, 2});
  ASSERT_TRUE(Physics::Raycast(origin, ahead, hit, 100.0f));
  EXPECT_EQ(hit.collider(), nearer);
  EXPECT_EQ(Physics::RaycastAll(origin, ahead, 100.0f).size(), 2u);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 3.5f}, 2.0f).size(), 2u);

  // Removed again, the ray goes back to the first one; a removed object's place is empty.
  Object::DestroyImmediate(nearer->sceneObject());
  ASSERT_TRUE(Physics::Raycast(origin, ahead, hit, 100.0f));
  EXPECT_EQ(hit.collider(), first);
  EXPECT_FALSE(Physics::CheckSphere({0, 0, 2}, 0.1f));
  Object::DestroyImmediate(first);
  EXPECT_FALSE(Physics::Raycast(origin, ahead, 100.0f));
  EXPECT_TRUE(Physics::RaycastAll(origin, ahead, 100.0f).empty());
}

}  // namespace
}  // namespace engine::testing
