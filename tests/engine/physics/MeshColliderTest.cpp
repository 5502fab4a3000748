/*
 * Checks ray, overlap and sphere-cast queries against colliders made of triangles: which side of a
 * triangle can be hit, how the object's transform acts on it, when the collider takes its mesh,
 * and which triangle a ray reports in a large mesh. The tests build a mesh by hand, hang it on a
 * new object through MeshOn(), and then query the world through Physics. The base fixture resets
 * the engine around each test, so a query meets just the colliders that the test itself made. The
 * last test compares the query with a plain loop over the triangle list.
 */
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "tests/engine/physics/PhysicsTest.h"

namespace engine::testing {
namespace {

class MeshColliderTest : public PhysicsTest {
 protected:
  // A 2 x 2 square in the plane z = 0, facing -z (its corners run clockwise seen from -z).
  static Mesh* Square() {
    Mesh* mesh = Mesh::Create("Square");
    mesh->vertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    // Both triangles share the diagonal from corner 0 to corner 2. Triangle 0 covers the upper
    // left half and triangle 1 the lower right, and the ray tests rely on this numbering. For
    // triangle 0, Cross((0, 2, 0), (2, 2, 0)) = (0, 0, -4), so the front looks toward -z.
    mesh->triangles({0, 1, 2, 0, 2, 3});
    return mesh;
  }
  // A closed cube of size 2 around the origin with outward faces, built as the tool
  // builder builds its composite surfaces: eight corners, twelve triangles.
  static Mesh* Cube() {
    std::vector<Vector3> v;
    // The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 (binary 101)
    // is therefore (1, -1, 1).
    for (int i = 0; i < 8; ++i)
      v.emplace_back((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    std::vector<int32_t> tris;
    for (const auto& q : quads) {
      // Keep each face's corners clockwise seen from outside.
      const Vector3 n = Vector3::Cross(v[q[1]] - v[q[0]], v[q[2]] - v[q[0]]);
      // The average of the four corners is the centre of the face. It also serves as the outward
      // direction because the cube is centred on the origin; an offset cube would need its own
      // centre subtracted first.
      const Vector3 out = (v[q[0]] + v[q[1]] + v[q[2]] + v[q[3]]) * 0.25f;
      const bool outward = Vector3::Dot(n, out) > 0;
      const int a = q[0];
      // Swapping the second and fourth corners reverses the winding but keeps the diagonal a-c, so
      // the split into two triangles still covers the whole face.
      const int b = outward ? q[1] : q[3];
      const int c = q[2];
      const int d = outward ? q[3] : q[1];
      tris.insert(tris.end(), {a, b, c, a, c, d});
    }
    Mesh* mesh = Mesh::Create("Cube");
    mesh->vertices(v);
    mesh->triangles(tris);
    return mesh;
  }
  // Puts the mesh on a new object. The vertices and triangles must be set before this call,
  // because the collider takes them on assignment and does not follow later edits.
  static MeshCollider* MeshOn(Mesh* mesh, const Vector3& position = Vector3::zero) {
    auto* collider = Make<MeshCollider>("Mesh", position);
    collider->sharedMesh(mesh);
    return collider;
  }
};

TEST_F(MeshColliderTest, RaysMeetTrianglesFromTheFront) {
  MeshCollider* square = MeshOn(Square(), {0, 0, 3});
  struct Case {
    std::string name;
    Vector3 origin;
    Vector3 direction;
    bool hit;
    float distance = 0;
    // Left at -1 where the index is not checked. On the shared edge both triangles are met at the
    // same distance, so that case names neither.
    int32_t triangle = -1;
  };
  // The plane lies at z = 3, so a straight ray from z = -2 travels 5. The slanted ray needs twice
  // its direction (1, 0, 2) to get from z = -1 to z = 3, and 2 * sqrt(5) = 4.4721: distances are
  // in world units, not in multiples of the direction's length.
  const std::vector<Case> cases = {
      {"upper left triangle", {-0.5f, 0.5f, -2}, {0, 0, 1}, true, 5, 0},
      {"lower right triangle", {0.5f, -0.5f, -2}, {0, 0, 1}, true, 5, 1},
      {"on the shared edge", {0.3f, 0.3f, -2}, {0, 0, 1}, true, 5},
      {"slanted", {-2, 0, -1}, {1, 0, 2}, true, 4.47213595f},
      {"outside the square", {1.2f, 0, -2}, {0, 0, 1}, false},
      {"from behind", {0, 0, 8}, {0, 0, -1}, false},
      {"parallel to the plane", {-5, 0, 3}, {1, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    ASSERT_EQ(Physics::Raycast(c.origin, c.direction, hit), c.hit);
    if (!c.hit) continue;
    EXPECT_EQ(hit.collider(), square);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    ExpectNear(hit.normal, {0, 0, -1});
    EXPECT_NEAR(hit.point.z, 3.0f, 1e-5f);
    if (c.triangle >= 0) {
      EXPECT_EQ(hit.triangleIndex, c.triangle);
    }
  }
}

TEST_F(MeshColliderTest, TheObjectsTransformMovesTurnsAndMirrorsTheMesh) {
  struct Case {
    std::string name;
    Vector3 scale;
    Quaternion rotation;
    Vector3 origin;
    Vector3 direction;
    bool hit;
    float distance = 0;
    Vector3 normal = {};
  };
  // A mirroring scale reverses the winding of the transformed corners, so the facing cannot be
  // read from them alone. With x negated, their cross product points to +z, yet the face must
  // still look toward -z. With z negated, the flat square's corners do not move at all, yet its
  // front must turn to +z.
  const std::vector<Case> cases = {
      {"scaled up", {3, 3, 3}, Quaternion::identity, {2.5f, 0, 0}, {0, 0, 1}, true, 5, {0, 0, -1}},
      {"scaled, outside", {3, 3, 3}, Quaternion::identity, {3.5f, 0, 0}, {0, 0, 1}, false},
      {"turned to face +z",
       {1, 1, 1},
       Quaternion::Euler(0, 180, 0),
       {0, 0, 10},
       {0, 0, -1},
       true,
       5,
       {0, 0, 1}},
      {"turned, from -z", {1, 1, 1}, Quaternion::Euler(0, 180, 0), {0, 0, 0}, {0, 0, 1}, false},
      // Mirroring x keeps the face toward -z; mirroring z turns it toward +z.
      {"mirrored in x",
       {-1, 1, 1},
       Quaternion::identity,
       {0.5f, 0.2f, 0},
       {0, 0, 1},
       true,
       5,
       {0, 0, -1}},
      {"mirrored in z, from -z", {1, 1, -1}, Quaternion::identity, {0, 0, 0}, {0, 0, 1}, false},
      {"mirrored in z, from +z",
       {1, 1, -1},
       Quaternion::identity,
       {0, 0, 10},
       {0, 0, -1},
       true,
       5,
       {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case puts its square at the same place. Without the reset, squares from earlier cases
    // would still stand there and be hit in the cases that expect a miss.
    Engine::Reset();
    MeshCollider* square = MeshOn(Square(), {0, 0, 5});
    square->transform()->localScale(c.scale);
    square->transform()->rotation(c.rotation);
    RaycastHit hit;
    ASSERT_EQ(Physics::Raycast(c.origin, c.direction, hit), c.hit);
    if (!c.hit) continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    ExpectNear(hit.normal, c.normal);
  }
}

TEST_F(MeshColliderTest, AClosedMeshIsNotSeenFromInside) {
  MeshCollider* cube = MeshOn(Cube(), {0, 0, 5});
  RaycastHit hit;
  // The cube spans z = 4 to 6, so the front face is met at 4.
  ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
  ExpectNear(hit.normal, {0, 0, -1});
  ASSERT_TRUE(Physics::Raycast({0, 9, 5}, Vector3::down, hit));
  ExpectNear(hit.normal, {0, 1, 0});
  // From the centre, a ray meets just the backs of the faces, and these do not count.
  EXPECT_FALSE(Physics::Raycast({0, 0, 5}, Vector3::forward));
  EXPECT_FALSE(Physics::Raycast({0.5f, 0.5f, 5}, {1, 1, 1}));
  // The ray also passes through the far face at z = 6, but from behind, so a single hit is listed.
  EXPECT_EQ(Physics::RaycastAll(Vector3::zero, Vector3::forward).size(), 1u);
  // The world bounds come from the mesh.
  ExpectNear(cube->bounds().center, {0, 0, 5});
  ExpectNear(cube->bounds().extents, {1, 1, 1});
}

TEST_F(MeshColliderTest, OverlapsAndSphereCastsUseTheTriangles) {
  MeshCollider* square = MeshOn(Square(), {0, 0, 3});
  // The sphere's centre is 0.4 in front of the plane, within the radius of 0.5. At z = 2.4 the gap
  // is 0.6 and the sphere no longer touches.
  EXPECT_EQ(Physics::OverlapSphere({0.5f, 0.5f, 2.6f}, 0.5f), std::vector<Collider*>{square});
  EXPECT_TRUE(Physics::OverlapSphere({0.5f, 0.5f, 2.4f}, 0.5f).empty());
  EXPECT_TRUE(Physics::OverlapSphere({1.6f, 0, 3}, 0.5f).empty());  // beside the edge
  // The point is dropped onto the plane and its x is clamped from 3 to the edge at 1; y = 0.5
  // already lies within the square.
  ExpectNear(square->ClosestPoint({3, 0.5f, 1}), {1, 0.5f, 3});

  RaycastHit hit;
  // The distance is how far the sphere's centre travels until contact: 3 - 0.5 = 2.5. The hit
  // point is the contact on the surface, not the centre.
  ASSERT_TRUE(Physics::SphereCast(Vector3::zero, 0.5f, Vector3::forward, hit));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  ExpectNear(hit.point, {0, 0, 3});
  ExpectNear(hit.normal, {0, 0, -1});
  // Beside the square, the sphere catches its edge at x = 1.
  ASSERT_TRUE(Physics::SphereCast({1.3f, 0, 0}, 0.5f, Vector3::forward, hit));
  // The centre passes 0.3 beside the edge, so contact comes when it is sqrt(0.5² - 0.3²) = 0.4
  // short of the plane: 3 - 0.4 = 2.6.
  EXPECT_NEAR(hit.distance, 2.6f, 1e-4f);
  ExpectNear(hit.point, {1, 0, 3});

  // A convex closed mesh is solid: a sphere inside it overlaps it.
  MeshCollider* cube = MeshOn(Cube(), {10, 0, 0});
  // Not yet convex, the cube is just its surface. A sphere of radius 0.1 at the centre is 1 away
  // from every face and touches nothing.
  EXPECT_TRUE(Physics::OverlapSphere({10, 0, 0}, 0.1f).empty());
  cube->convex = true;
  EXPECT_EQ(Physics::OverlapSphere({10, 0, 0}, 0.1f), std::vector<Collider*>{cube});
  // For a solid, a point inside is its own closest point; it is not moved out to the nearest face.
  ExpectNear(cube->ClosestPoint({10.5f, 0, 0}), {10.5f, 0, 0});
}

TEST_F(MeshColliderTest, TheMeshIsTakenWhenAssigned) {
  Mesh* mesh = Square();
  MeshCollider* collider = MeshOn(mesh, {0, 0, 3});
  mesh->vertices({{-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}, {1, -1, 1}});  // one unit further
  RaycastHit hit;
  // The edit moved the mesh's vertices to z = 1, which would put the surface at world z = 4, but
  // the collider still answers with the shape it took at assignment.
  ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit));
  EXPECT_NEAR(hit.distance, 3.0f, 1e-5f);
  // The pointer is the same as before, so a setter that returned early for an unchanged mesh would
  // break this.
  collider->sharedMesh(mesh);  // assigning again takes the change
  ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
  collider->sharedMesh(nullptr);
  EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::forward));
  EXPECT_EQ(collider->sharedMesh(), nullptr);
}

TEST_F(MeshColliderTest, WithoutAnAssignedMeshItTakesTheMeshFilters) {
  SceneObject* object = SceneObject::Create("Shown");
  object->transform()->position({0, 0, 3});
  auto* filter = object->AddComponent<MeshFilter>();
  auto* collider = object->AddComponent<MeshCollider>();
  EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::forward));
  Mesh* mesh = Square();
  // The filter gets its mesh after the collider was added and after a query has already found
  // nothing. The collider must therefore look the mesh up again and not settle on the first empty
  // result.
  filter->sharedMesh(mesh);
  EXPECT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward));
  EXPECT_EQ(collider->sharedMesh(), mesh);
}

// A bumpy 30 x 30 grid of quads (1,800 triangles) in rows, facing up. Rays pass over the
// parts of a mesh they cannot meet; what they report must stay that of a test of every
// triangle: the nearest front face within reach, and the first of equals.
TEST_F(MeshColliderTest, RaysReportTheNearestTriangleOfALargeMesh) {
  constexpr int kSide = 30;
  std::vector<Vector3> vertices;
  for (int z = 0; z <= kSide; ++z) {
    for (int x = 0; x <= kSide; ++x) {
      // Vertices in column 3, 10, 17 or 24 and in row 1, 6, 11 and so on lie at exactly 0. The
      // named cases below aim at column 3 and row 1, that is x = 0.3 and z = 0.1.
      const float height = (x % 7 == 3 || z % 5 == 1) ? 0.0f : 0.3f * std::sin(0.7f * x + 0.4f * z);
      vertices.emplace_back(static_cast<float>(x) * 0.1f, height, static_cast<float>(z) * 0.1f);
    }
  }
  std::vector<int32_t> triangles;
  // A row holds kSide + 1 = 31 vertices, one more than its quads, so at(3, 1) is 34.
  auto at = [](int x, int z) { return z * (kSide + 1) + x; };
  for (int z = 0; z < kSide; ++z) {
    for (int x = 0; x < kSide; ++x) {
      // Clockwise seen from above: the faces look up.
      triangles.insert(triangles.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1)});
      triangles.insert(triangles.end(), {at(x, z), at(x + 1, z + 1), at(x + 1, z)});
    }
  }
  Mesh* mesh = Mesh::Create("Grid");
  mesh->vertices(vertices);
  mesh->triangles(triangles);
  MeshOn(mesh);

  // Every triangle tested, in list order, as the reference.
  auto nearest = [&](const Vector3& origin, const Vector3& dir, float reach, float& distance) {
    int32_t found = -1;
    float best = reach;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
      float t = 0.0f;
      float u = 0.0f;
      float v = 0.0f;
      // Passing the best distance so far as the limit shortens the reach with each hit. The extra
      // test lets the first hit count even exactly at the reach, and afterwards demands a strictly
      // nearer one, so the lowest index wins a tie. Ties do occur: six triangles meet at an inner
      // vertex.
      if (detail::RayTriangle(origin, dir, vertices[static_cast<size_t>(triangles[i])],
                              vertices[static_cast<size_t>(triangles[i + 1])],
                              vertices[static_cast<size_t>(triangles[i + 2])], false, best, t, u,
                              v) &&
          (found < 0 || t < best)) {
        best = t;
        found = static_cast<int32_t>(i / 3);
      }
    }
    distance = best;
    return found;
  };
  struct Case {
    std::string name;
    Vector3 origin;
    Vector3 direction;
    float reach;
  };
  std::vector<Case> cases = {
      {"straight down onto a flat vertex", {0.3f, 1.0f, 0.1f}, {0, -1, 0}, 10.0f},
      {"down, reach ending on the surface", {0.3f, 1.0f, 0.1f}, {0, -1, 0}, 1.0f},
      {"down, reach short of the surface", {0.3f, 1.0f, 0.1f}, {0, -1, 0}, 0.999f},
      {"starting on the surface", {0.35f, 0.0f, 0.1f}, {0, -1, 0}, 10.0f},
      {"grazing along a flat row", {-1.0f, 0.0f, 0.1f}, {1, -1e-4f, 0}, 10.0f},
      {"low and long over many rows", {-0.5f, 0.5f, 3.5f}, {1, -0.2f, -1}, 20.0f},
      {"from below meets no front", {1.0f, -1.0f, 1.0f}, {0, 1, 0}, 10.0f},
      {"beside the mesh", {5.0f, 1.0f, 5.0f}, {0, -1, 0}, 10.0f},
      {"along an edge of the grid", {0.0f, 1.0f, 0.0f}, {0, -1, 0}, 10.0f},
  };
  // The fixed seed makes a failing case repeat under the same standard library. The distributions
  // may give other values elsewhere, which is why the hit count at the end is checked against a
  // lower bound.
  std::mt19937 random(7);
  // The grid spans 0 to 3, so this range sends some rays past its border and the misses are
  // compared too.
  std::uniform_real_distribution<float> spot(-0.2f, 3.2f);
  std::uniform_real_distribution<float> tilt(-1.0f, 1.0f);
  for (int i = 0; i < 300; ++i) {
    cases.push_back({"random " + std::to_string(i),
                     {spot(random), 1.0f + tilt(random), spot(random)},
                     Vector3(tilt(random), -1.0f, tilt(random)).normalized(),
                     5.0f});
  }
  int hits = 0;
  for (const Case& c : cases) {
    // The reference measures t in lengths of the direction. A unit direction makes t a distance
    // that can be compared with the reach and with hit.distance.
    const Vector3 dir = c.direction.normalized();
    float expectedDistance = 0.0f;
    const int32_t expected = nearest(c.origin, dir, c.reach, expectedDistance);
    RaycastHit hit;
    const bool found = Physics::Raycast(c.origin, dir, hit, c.reach);
    ASSERT_EQ(found, expected >= 0) << c.name;
    if (!found) continue;
    ++hits;
    EXPECT_EQ(hit.triangleIndex, expected) << c.name;
    EXPECT_NEAR(hit.distance, expectedDistance, 1e-5f) << c.name;
  }
  EXPECT_GT(hits, 150);  // the table means something only when many rays meet the mesh
}

}  // namespace
}  // namespace engine::testing
