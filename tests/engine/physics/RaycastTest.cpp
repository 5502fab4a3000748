/*
 * Casts rays at box, sphere and capsule colliders and checks what comes back: the hit data, the
 * filters by layer, trigger and enabled state, the order of several hits, the answer to bad input,
 * and what a hit holds once its object is gone. Small maker functions place one primitive at z =
 * 5, and many tests cast from the origin along +z, so the expected distances can be worked out by
 * hand. The base fixture resets the engine around each test; the table of primitives also resets
 * it before each row, so a row sees its own collider alone.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTest.h"

namespace engine::testing {
namespace {

class RaycastTest : public PhysicsTest {};

struct RayCase {
  std::string name;
  // A function rather than a ready collider, because the object may be created only after the loop
  // has reset the world for this row.
  std::function<Collider*()> make;
  Vector3 origin;
  Vector3 direction;
  float maxDistance;
  bool hit;
  float distance = 0.0f;
  Vector3 point = {};
  // Zero means that the normal is not checked. A row uses this where the ray meets a corner and
  // either adjoining face could supply the normal.
  Vector3 normal = {};
};

// Spans -1 to 1 in x and y and 4 to 6 in z, so a ray from the origin along +z meets it at 4.
Collider* UnitBox() {
  auto* box = SceneObject::Create("Box")->AddComponent<BoxCollider>();
  box->transform()->position({0, 0, 5});
  box->size = {2, 2, 2};
  return box;
}

// Turned by 45 degrees, the box points a vertical edge at the origin. Half its diagonal is
// sqrt(2), so that edge stands at z = 5 - 1.4142 = 3.5858.
Collider* TurnedBox() {
  Collider* box = UnitBox();
  box->transform()->rotation(Quaternion::Euler(0, 45, 0));
  return box;
}

Collider* Ball() {
  auto* sphere = SceneObject::Create("Ball")->AddComponent<SphereCollider>();
  sphere->transform()->position({0, 0, 5});
  sphere->radius = 1.0f;
  return sphere;
}

Collider* Pill() {
  auto* capsule = SceneObject::Create("Pill")->AddComponent<CapsuleCollider>();
  capsule->transform()->position({0, 0, 5});
  capsule->radius = 0.5f;
  // The height includes the round caps: the pill reaches from y = -1.5 to 1.5, and the centres of
  // the caps sit at y = -1 and 1.
  capsule->height = 3.0f;
  return capsule;
}

Collider* LyingPill() {
  // The cast holds only as long as Pill() creates a CapsuleCollider.
  auto* capsule = static_cast<CapsuleCollider*>(Pill());
  // The long axis now covers z = 3.5 to 6.5.
  capsule->direction = 2;  // along z
  return capsule;
}

TEST_F(RaycastTest, RaysAgainstEachPrimitive) {
  const float kInf = Mathf::Infinity;
  const float s = std::sqrt(0.5f);
  // The limits are inclusive: a ray in the plane of a face hits, and so does one whose maximum
  // distance ends exactly on the surface, while 3.99 falls short of 4. Rays that start inside a
  // shape find nothing. Off the sphere's centre by 0.6, the surface lies sqrt(1 - 0.36) = 0.8
  // before z = 5, hence 4.2. On the capsule's shoulder, x = 0.3 with radius 0.5 gives 0.4 above
  // the cap centre at y = 1, so the ray from y = 9 travels 7.6.
  const std::vector<RayCase> cases = {
      {"box front face", UnitBox, {0, 0, 0}, {0, 0, 1}, kInf, true, 4, {0, 0, 4}, {0, 0, -1}},
      {"box top from above",
       UnitBox,
       {0.5f, 9, 5},
       {0, -1, 0},
       kInf,
       true,
       8,
       {0.5f, 1, 5},
       {0, 1, 0}},
      {"box slanted ray",
       UnitBox,
       {-4, 0, 1.5f},
       {1, 0, 1},
       kInf,
       true,
       std::sqrt(18.0f),
       {-1, 0, 4.5f},
       {-1, 0, 0}},
      {"box miss to the side", UnitBox, {1.01f, 0, 0}, {0, 0, 1}, kInf, false},
      {"box pointing away", UnitBox, {0, 0, 0}, {0, 0, -1}, kInf, false},
      {"box from inside", UnitBox, {0, 0, 5}, {0, 0, 1}, kInf, false},
      {"box from inside near a face", UnitBox, {0, 0, 4.01f}, {0, 0, -1}, kInf, false},
      {"box parallel above the top", UnitBox, {0, 1.001f, 0}, {0, 0, 1}, kInf, false},
      {"box parallel just under the top",
       UnitBox,
       {0, 0.999f, 0},
       {0, 0, 1},
       kInf,
       true,
       4,
       {0, 0.999f, 4},
       {0, 0, -1}},
      {"box parallel in the face plane",
       UnitBox,
       {0, 1, 0},
       {0, 0, 1},
       kInf,
       true,
       4,
       {0, 1, 4},
       {0, 0, -1}},
      {"box beyond max distance", UnitBox, {0, 0, 0}, {0, 0, 1}, 3.99f, false},
      {"box at exactly max distance",
       UnitBox,
       {0, 0, 0},
       {0, 0, 1},
       4.0f,
       true,
       4,
       {0, 0, 4},
       {0, 0, -1}},
      // Turned 45 degrees about y: the ray at x = 0.3 enters through the local +x face.
      {"turned box",
       TurnedBox,
       {0.3f, 0, 0},
       {0, 0, 1},
       kInf,
       true,
       5 - 1.41421356f + 0.3f,
       {0.3f, 0, 5 - 1.41421356f + 0.3f},
       {s, 0, -s}},
      {"turned box corner",
       TurnedBox,
       {0, 0, 0},
       {0, 0, 1},
       kInf,
       true,
       5 - 1.41421356f,
       {0, 0, 5 - 1.41421356f}},
      {"sphere front", Ball, {0, 0, 0}, {0, 0, 1}, kInf, true, 4, {0, 0, 4}, {0, 0, -1}},
      {"sphere off centre",
       Ball,
       {0.6f, 0, 0},
       {0, 0, 1},
       kInf,
       true,
       4.2f,
       {0.6f, 0, 4.2f},
       {0.6f, 0, -0.8f}},
      {"sphere miss", Ball, {1.01f, 0, 0}, {0, 0, 1}, kInf, false},
      {"sphere from inside", Ball, {0, 0, 5.5f}, {0, 0, 1}, kInf, false},
      {"sphere behind the origin", Ball, {0, 0, 7}, {0, 0, 1}, kInf, false},
      {"capsule side", Pill, {0, 0, 0}, {0, 0, 1}, kInf, true, 4.5f, {0, 0, 4.5f}, {0, 0, -1}},
      {"capsule top cap", Pill, {0, 9, 5}, {0, -1, 0}, kInf, true, 7.5f, {0, 1.5f, 5}, {0, 1, 0}},
      {"capsule rounded shoulder",
       Pill,
       {0.3f, 9, 5},
       {0, -1, 0},
       kInf,
       true,
       7.6f,
       {0.3f, 1.4f, 5},
       {0.6f, 0.8f, 0}},
      {"capsule miss beside", Pill, {0.51f, 0, 0}, {0, 0, 1}, kInf, false},
      {"capsule miss over the top", Pill, {0, 1.51f, 0}, {0, 0, 1}, kInf, false},
      {"capsule from inside", Pill, {0, 1.2f, 5}, {0, 1, 0}, kInf, false},
      {"capsule along its axis",
       LyingPill,
       {0, 0, 0},
       {0, 0, 1},
       kInf,
       true,
       3.5f,
       {0, 0, 3.5f},
       {0, 0, -1}},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The shapes all stand at z = 5; without the reset, one from an earlier row could answer in
    // place of this row's collider.
    Engine::Reset();
    Collider* collider = c.make();
    RaycastHit hit;
    const bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance);
    ASSERT_EQ(found, c.hit);
    // The same ray is asked three ways: through the world with a hit, through the world without
    // one, and on the collider itself. All three must agree.
    EXPECT_EQ(Physics::Raycast(c.origin, c.direction, c.maxDistance), c.hit);
    RaycastHit own;
    EXPECT_EQ(collider->Raycast(Ray(c.origin, c.direction), own, c.maxDistance), c.hit);
    if (!c.hit) continue;
    EXPECT_EQ(hit.collider(), collider);
    EXPECT_EQ(hit.transform(), collider->transform());
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    ExpectNear(hit.point, c.point);
    if (!(c.normal == Vector3::zero)) ExpectNear(hit.normal, c.normal);
    EXPECT_NEAR(own.distance, c.distance, 1e-4f);
  }
}

TEST_F(RaycastTest, ScaleOfTheObjectAndItsParentsApplies) {
  SceneObject* parent = SceneObject::Create("Parent");
  parent->transform()->localScale({2, 2, 2});
  auto* box = SceneObject::Create("Box", parent->transform())->AddComponent<BoxCollider>();
  box->transform()->localPosition({0, 0, 5});  // world z = 10
  box->center = {0, 0, 1};                     // world z = 12
  auto* ball = Make<SphereCollider>("Ball", {10, 0, 10});
  // The sphere stays round and takes the largest of the three scales, here y. Using the scale
  // along the ray, 2, would give radius 1 and a distance of 9 instead of 10 - 1.5 = 8.5.
  ball->transform()->localScale({1, 3, 2});  // radius 0.5 * 3

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit));
  EXPECT_EQ(hit.collider(), box);
  EXPECT_NEAR(hit.distance, 11.0f, 1e-4f);  // the box is 2 deep: 12 - 1
  ASSERT_TRUE(Physics::Raycast({10, 0, 0}, Vector3::forward, hit));
  EXPECT_EQ(hit.collider(), ball);
  EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
}

TEST_F(RaycastTest, LayerMasksFilterColliders) {
  Collider* box = UnitBox();
  const Vector3 o = Vector3::zero;
  const Vector3 d = Vector3::forward;
  const float inf = Mathf::Infinity;
  struct Case {
    int32_t layer;
    int32_t mask;
    bool hit;
  };
  // A collider counts when the bit of its layer is set in the mask. Layer 31 is the sign bit of
  // the int32_t, so the filter must test bits and not compare values.
  const Case cases[] = {
      {0, Physics::DefaultRaycastLayers, true},
      {2, Physics::DefaultRaycastLayers, false},  // "Ignore Raycast"
      {2, Physics::AllLayers, true},
      {8, 1 << 8, true},
      {8, ~(1 << 8), false},
      {8, 0, false},
      {31, Physics::AllLayers, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    // The same box changes its layer from case to case, so queries have to use the layer as it is
    // at the time of the cast.
    box->sceneObject()->layer(c.layer);
    EXPECT_EQ(Physics::Raycast(o, d, inf, c.mask), c.hit);
    EXPECT_EQ(Physics::RaycastAll(o, d, inf, c.mask).size(), c.hit ? 1u : 0u);
  }
  box->sceneObject()->layer(8);
  EXPECT_TRUE(Physics::Raycast(o, d, inf, Layers::GetMask({"Default"}) | (1 << 8)));
}

TEST_F(RaycastTest, TriggersFollowTheQuerySettingAndTheGlobalSwitch) {
  Collider* box = UnitBox();
  box->isTrigger = true;
  struct Case {
    bool global;
    QueryTriggerInteraction query;
    bool hit;
  };
  // The global switch decides only for UseGlobal; Ignore and Collide give the same answer
  // whichever way it is set.
  const Case cases[] = {
      {true, QueryTriggerInteraction::UseGlobal, true},
      {true, QueryTriggerInteraction::Ignore, false},
      {true, QueryTriggerInteraction::Collide, true},
      {false, QueryTriggerInteraction::UseGlobal, false},
      {false, QueryTriggerInteraction::Ignore, false},
      {false, QueryTriggerInteraction::Collide, true},
  };
  // Checked before the loop, since the loop overwrites the switch.
  EXPECT_TRUE(Physics::queriesHitTriggers());
  for (const Case& c : cases) {
    // The trace number packs both inputs: the query's value, plus 10 when the global switch is on.
    SCOPED_TRACE(static_cast<int>(c.query) + (c.global ? 10 : 0));
    Physics::queriesHitTriggers(c.global);
    EXPECT_EQ(Physics::Raycast(Vector3::zero, Vector3::forward, Mathf::Infinity,
                               Physics::DefaultRaycastLayers, c.query),
              c.hit);
  }
  // A ray against the trigger itself ignores the setting.
  RaycastHit hit;
  // The last case left the global switch off, and the direct ray still hits.
  EXPECT_TRUE(box->Raycast(Ray(Vector3::zero, Vector3::forward), hit, 100));
  // The setting belongs to the world.
  Engine::Reset();
  // Still off until the reset, the switch must come back on here, or one test's setting would leak
  // into the next.
  EXPECT_TRUE(Physics::queriesHitTriggers());
}

TEST_F(RaycastTest, OnlyEnabledCollidersOfActiveObjectsCount) {
  SceneObject* parent = SceneObject::Create("Parent");
  auto* box = SceneObject::Create("Box", parent->transform())->AddComponent<BoxCollider>();
  box->transform()->position({0, 0, 5});
  // The box stays in front of this ray for the whole test, so a changed answer comes from its
  // state and not from its position.
  auto cast = [] { return Physics::Raycast(Vector3::zero, Vector3::forward); };
  ASSERT_TRUE(cast());
  box->enabled(false);
  EXPECT_FALSE(cast());
  RaycastHit hit;
  // Unlike the trigger setting, the enabled flag also applies to a ray cast directly at the
  // collider.
  EXPECT_FALSE(box->Raycast(Ray(Vector3::zero, Vector3::forward), hit, 100));
  box->enabled(true);
  // The box and its own object stay switched on; an inactive parent is enough to hide them.
  parent->SetActive(false);
  EXPECT_FALSE(cast());
  parent->SetActive(true);
  ASSERT_TRUE(cast());
  // Removes just the component, not its object, and takes effect at once, with no frame run in
  // between. The box pointer must not be used after this.
  Object::DestroyImmediate(box);
  EXPECT_FALSE(cast());
}

TEST_F(RaycastTest, BadInputsFindNothing) {
  // The box stands in the way of the forward rays below, so these would hit it if the bad value
  // were ignored.
  UnitBox();
  const float nan = std::nanf("");
  EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::zero));
  EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::forward, -1.0f));
  EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::forward, nan));
  EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, Vector3::forward));
  EXPECT_FALSE(Physics::Raycast(Vector3::zero, {0, 0, Mathf::Infinity}));
  EXPECT_TRUE(Physics::RaycastAll(Vector3::zero, Vector3::zero).empty());
  // Start and end coincide, which leaves no direction to cast along.
  EXPECT_FALSE(Physics::Linecast({0, 0, 1}, {0, 0, 1}));
  // An unnormalised direction is fine.
  RaycastHit hit;
  // The direction has length 7, but the distance comes back as 4 world units and not as 4/7.
  ASSERT_TRUE(Physics::Raycast(Vector3::zero, {0, 0, 7}, hit));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
}

TEST_F(RaycastTest, RaycastAllListsEveryHitNearestFirst) {
  // Created far, near, middle; one more on a filtered layer, one behind the origin.
  auto* far = Make<BoxCollider>("Far", {0, 0, 9});
  auto* nearBox = Make<BoxCollider>("Near", {0, 0, 3});
  auto* middle = Make<SphereCollider>("Middle", {0, 0, 6});
  auto* hidden = Make<BoxCollider>("Hidden", {0, 0, 4.5f});
  // Its front at z = 4 would place it between Near and Middle if the default mask did not leave
  // out layer 2.
  hidden->sceneObject()->layer(2);
  Make<BoxCollider>("Behind", {0, 0, -3});

  const std::vector<RaycastHit> hits = Physics::RaycastAll(Ray(Vector3::zero, Vector3::forward));
  // The order of creation differs from the order of distance, so the list passes only if it is
  // sorted. Boxes of size 1 and a ball of radius 0.5 begin half a unit before their centres: 2.5,
  // 5.5 and 8.5.
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider(), nearBox);
  EXPECT_EQ(hits[1].collider(), middle);
  EXPECT_EQ(hits[2].collider(), far);
  EXPECT_NEAR(hits[0].distance, 2.5f, 1e-5f);
  EXPECT_NEAR(hits[1].distance, 5.5f, 1e-5f);
  EXPECT_NEAR(hits[2].distance, 8.5f, 1e-5f);

  // The limit of 6 keeps the hits at 2.5 and 5.5 and drops the one at 8.5.
  EXPECT_EQ(Physics::RaycastAll(Ray(Vector3::zero, Vector3::forward), 6.0f).size(), 2u);
  RaycastHit nearest;
  ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, nearest));
  EXPECT_EQ(nearest.collider(), nearBox);
}

TEST_F(RaycastTest, EqualDistancesGoToTheColliderCreatedFirst) {
  auto* first = Make<BoxCollider>("First", {0, 0, 5});
  // Same place and size, so both fronts lie at exactly 4.5 and distance alone cannot choose.
  auto* second = Make<BoxCollider>("Second", {0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit));
  EXPECT_EQ(hit.collider(), first);
  const auto hits = Physics::RaycastAll(Vector3::zero, Vector3::forward);
  ASSERT_EQ(hits.size(), 2u);
  // Sorting by distance must keep ties in order of creation, so that the first entry is the
  // collider that the single raycast reports.
  EXPECT_EQ(hits[0].collider(), first);
  EXPECT_EQ(hits[1].collider(), second);
}

TEST_F(RaycastTest, LinecastStopsAtItsEnd) {
  UnitBox();  // front face at z = 4
  RaycastHit hit;
  EXPECT_FALSE(Physics::Linecast(Vector3::zero, {0, 0, 3.9f}));
  // The segment ends inside the box; it has already crossed the front face, and that is enough.
  ASSERT_TRUE(Physics::Linecast(Vector3::zero, {0, 0, 4.5f}, hit));
  ExpectNear(hit.point, {0, 0, 4});
  // Cast the other way, the line meets the face at z = 6 after 10 - 6 = 4 units.
  EXPECT_TRUE(Physics::Linecast({0, 0, 10}, Vector3::zero, hit));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
  ExpectNear(hit.normal, {0, 0, 1});
  // The line is long enough to reach the box, so only the mask, which admits layer 5 alone, can
  // make it miss.
  EXPECT_FALSE(Physics::Linecast(Vector3::zero, {0, 0, 10}, 1 << 5));
}

TEST_F(RaycastTest, HitKeepsNoDanglingCollider) {
  Collider* box = UnitBox();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit));
  Object::DestroyImmediate(box->sceneObject());
  // The hit outlives the collider it found. Its accessors must notice the destruction and return
  // null rather than hand out the old pointer, so code that stores a hit has to check for null.
  EXPECT_EQ(hit.collider(), nullptr);
  EXPECT_EQ(hit.transform(), nullptr);
  EXPECT_EQ(hit.rigidbody(), nullptr);
}

}  // namespace
}  // namespace engine::testing
