// Casts repeated with the same ray keep their answer only while nothing they depend on
// changed: each change between two equal casts must show in the second one.
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Mesh.h"
#include "tests/engine/physics/PhysicsTest.h"
#include "tests/support/CaseName.h"

namespace engine::testing {
namespace {

// A box 1 unit deep whose near face is 4.5 units along the ray, under a parent at the origin;
// beside the ray a character controller and a mesh collider (a square facing the ray's
// start), whose shapes the collider index does not follow.
struct Stage {
  // The box hangs under this object, so moving it or switching it off must change the answer
  // although the box itself is not touched.
  SceneObject* parent = nullptr;
  BoxCollider* box = nullptr;
  CharacterController* controller = nullptr;
  MeshCollider* mesh = nullptr;
};

// Builds a square two units wide in the plane z = 0 from two triangles that share the diagonal
// 0-2. With the mesh object at (0, 0, 3), Square(5) spans x from 4 to 6 and misses the ray at x =
// 0, while Square(0) spans -1 to 1 and is hit at distance 3.
Mesh* Square(float x) {
  Mesh* mesh = Mesh::Create("Square");
  mesh->vertices({{x - 1, -1, 0}, {x - 1, 1, 0}, {x + 1, 1, 0}, {x + 1, -1, 0}});
  mesh->triangles({0, 1, 2, 0, 2, 3});
  return mesh;
}

// One change to the stage and the answer expected from the same cast afterwards. The trigger mode
// applies to the casts before the change as well, so that they stay equal.
struct CastCase {
  std::string name;
  std::function<void(Stage&)> change;
  float distance;  // of the nearest hit after the change; negative: no hit
  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
};

class CastMemoTest : public PhysicsTest, public ::testing::WithParamInterface<CastCase> {
 protected:
  // The trigger default is global state that one of the cases turns off, so it is put back here
  // before the next test runs.
  void TearDown() override {
    Physics::queriesHitTriggers(true);
    PhysicsTest::TearDown();
  }
};

TEST_P(CastMemoTest, AChangeBetweenEqualCastsShowsInTheSecond) {
  const CastCase& c = GetParam();
  Stage stage;
  stage.parent = SceneObject::Create("Parent");
  stage.box = Make<BoxCollider>("Box", Vector3(0, 0, 5));
  stage.box->transform()->SetParent(stage.parent->transform(), true);
  // The controller stands three units to the side of the ray, so it is missed until a case shifts
  // its centre by -3 in x.
  stage.controller = Make<CharacterController>("Controller", Vector3(3, 0, 3));
  stage.mesh = Make<MeshCollider>("Mesh", Vector3(0, 0, 3));
  stage.mesh->sharedMesh(Square(5.0f));
  const Vector3 origin = Vector3::zero;
  const Vector3 along = Vector3::forward;
  // Asks for the nearest hit and for all hits with the same arguments and requires the two to
  // agree, so a stale answer in either one shows. The front of the list must be the nearest hit. A
  // miss comes back as -1, which cannot be mistaken for a distance.
  const auto cast = [&] {
    RaycastHit hit;
    const bool nearest =
        Physics::Raycast(origin, along, hit, 100.0f, Physics::DefaultRaycastLayers, c.triggers);
    const std::vector<RaycastHit> all =
        Physics::RaycastAll(origin, along, 100.0f, Physics::DefaultRaycastLayers, c.triggers);
    EXPECT_EQ(nearest, !all.empty());
    if (!all.empty()) {
      EXPECT_FLOAT_EQ(all.front().distance, hit.distance);
    }
    return nearest ? hit.distance : -1.0f;
  };
  // Twice, so that the second answer is the kept one.
  EXPECT_FLOAT_EQ(cast(), 4.5f);
  EXPECT_FLOAT_EQ(cast(), 4.5f);
  c.change(stage);
  // A miss is checked by its sign, a hit within a small tolerance.
  if (c.distance < 0.0f) {
    EXPECT_LT(cast(), 0.0f);
  } else {
    EXPECT_NEAR(cast(), c.distance, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CastMemoTest,
    ::testing::Values(
        CastCase{"Nothing", [](Stage&) {}, 4.5f},
        CastCase{"ColliderMoved", [](Stage& s) { s.box->transform()->position(Vector3(0, 0, 8)); },
                 7.5f},
        CastCase{"ParentMoved",
                 [](Stage& s) { s.parent->transform()->position(Vector3(0, 0, -2)); }, 2.5f},
        CastCase{"Resized", [](Stage& s) { s.box->size = Vector3(1, 1, 3); }, 3.5f},
        CastCase{"CentreMoved", [](Stage& s) { s.box->center = Vector3(0, 2, 0); }, -1.0f},
        CastCase{"Disabled", [](Stage& s) { s.box->enabled(false); }, -1.0f},
        // Switches are compared as the set of colliders off: back to a set an answer was
        // kept for, that answer holds again, and only then.
        CastCase{"DisabledAndEnabledAgain",
                 [](Stage& s) {
                   // Off and on again with no cast between brings back the set the first answer
                   // was kept for, so 4.5 is still right.
                   s.box->enabled(false);
                   s.box->enabled(true);
                 },
                 4.5f},
        CastCase{"DisabledAgainAfterACastWithItOff",
                 [](Stage& s) {
                   // The cast with the box off gives a miss and the one with it on gives a hit.
                   // Switching it off once more returns to the first of these sets, so the miss
                   // must come back and not the later hit.
                   s.box->enabled(false);
                   RaycastHit hit;
                   EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::forward, hit, 100.0f));
                   s.box->enabled(true);
                   EXPECT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit, 100.0f));
                   s.box->enabled(false);
                 },
                 -1.0f},
        CastCase{"NearerOneSwitchedOnAfterACastWithItOff",
                 [](Stage&) {
                   // This box is centred at z = 2 and one unit deep, so its near face is at 1.5.
                   // While it is off the ray passes through to the stage's box at 4.5; once on, it
                   // must win.
                   auto* near = SceneObject::Create("Near")->AddComponent<BoxCollider>();
                   near->transform()->position(Vector3(0, 0, 2));
                   near->enabled(false);
                   RaycastHit hit;
                   EXPECT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit, 100.0f));
                   EXPECT_FLOAT_EQ(hit.distance, 4.5f);
                   near->enabled(true);
                 },
                 1.5f},
        CastCase{"CopyOfADisabledNearerOneSwitchedOn",
                 [](Stage&) {
                   auto* near = SceneObject::Create("Near")->AddComponent<BoxCollider>();
                   near->transform()->position(Vector3(0, 0, 2));
                   near->enabled(false);
                   SceneObject* other = SceneObject::Create("Copy");
                   other->transform()->position(Vector3(0, 0, 1));
                   // The clone is taken while its source is off and must carry that state along.
                   // Its object is at z = 1, so once switched on its near face is at 0.5. The
                   // source stays off, which is why 1.5 is not the answer.
                   auto* copy = static_cast<BoxCollider*>(other->AttachComponent(near->Clone()));
                   RaycastHit hit;
                   EXPECT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit, 100.0f));
                   EXPECT_FLOAT_EQ(hit.distance, 4.5f) << "the copy starts off";
                   copy->enabled(true);
                 },
                 0.5f},
        CastCase{"ParentSwitchedOff", [](Stage& s) { s.parent->SetActive(false); }, -1.0f},
        CastCase{"MovedToAnIgnoredLayer", [](Stage& s) { s.box->sceneObject()->layer(2); }, -1.0f},
        CastCase{"Destroyed", [](Stage& s) { Object::DestroyImmediate(s.box->sceneObject()); },
                 -1.0f},
        CastCase{"ColliderRemoved", [](Stage& s) { Object::DestroyImmediate(s.box); }, -1.0f},
        CastCase{"NearerOneAdded",
                 [](Stage&) {
                   // Nothing already on the stage changes here; the new collider alone must end
                   // the kept answer. Centred at z = 2, it is hit at 1.5.
                   SceneObject::Create("Near")->AddComponent<BoxCollider>()->transform()->position(
                       Vector3(0, 0, 2));
                 },
                 1.5f},
        CastCase{"ControllerCentredOnTheRay",
                 [](Stage& s) { s.controller->center = Vector3(-3, 0, 0); }, 2.5f},
        CastCase{"MeshAssignedAgainOverTheRay", [](Stage& s) { s.mesh->sharedMesh(Square(0.0f)); },
                 3.0f},
        CastCase{"MadeATriggerThatCastsIgnore", [](Stage& s) { s.box->isTrigger = true; }, -1.0f,
                 QueryTriggerInteraction::Ignore},
        CastCase{"TriggersNoLongerHitByDefault",
                 [](Stage& s) {
                   // The cast below is made after the box has become a trigger, while triggers
                   // still count. The global switch is then the one thing that differs before the
                   // final cast, which follows it through UseGlobal and must miss.
                   s.box->isTrigger = true;
                   Physics::queriesHitTriggers(true);
                   RaycastHit hit;
                   EXPECT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit, 100.0f));
                   Physics::queriesHitTriggers(false);
                 },
                 -1.0f}),
    qv::test::CaseName{});

}  // namespace
}  // namespace engine::testing
