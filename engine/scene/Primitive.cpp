/*
 * Generates the meshes of six basic shapes and builds scene objects from them. Each shape function
 * fills a Geometry, whose vertex arrays run in parallel and whose triangles index into them. Round
 * shapes are swept around the y axis by Lathe, with Cap closing the cylinder, while the flat-sided
 * ones add their corners directly. CreatePrimitiveMesh hands the arrays to a Mesh, and
 * CreatePrimitive adds the rendering components and a collider.
 */
#include "engine/scene/Primitive.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

constexpr int kSegments = 24;
constexpr int kRings = 16;
constexpr float kPi = std::numbers::pi_v<float>;

struct Geometry {
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<int32_t> triangles;

  // Appends to all three arrays at once, which keeps them the same length, and returns the new
  // vertex's index.
  int32_t Add(const Vector3& v, const Vector3& n, const Vector2& t) {
    vertices.push_back(v);
    normals.push_back(n);
    uv.push_back(t);
    return static_cast<int32_t>(vertices.size()) - 1;
  }
  // Splits the quad along the a-c diagonal, so the corners must be given in order around its edge;
  // that order also decides which side it faces.
  void Quad(int32_t a, int32_t b, int32_t c, int32_t d) {
    triangles.insert(triangles.end(), {a, b, c, a, c, d});
  }
};

// A grid of rings around y: ring r at height heightOf(r) with radius radiusOf(r).
template <class Height, class Radius, class Normal>
void Lathe(Geometry& g, int rings, Height heightOf, Radius radiusOf, Normal normalOf) {
  // Indices start after the vertices already present, so several parts can share one Geometry.
  const int32_t base = static_cast<int32_t>(g.vertices.size());
  for (int r = 0; r <= rings; ++r) {
    // The last column repeats the first position but has u = 1 instead of 0, so the texture does
    // not run backwards across the seam. That makes 25 vertices per ring for 24 segments.
    for (int s = 0; s <= kSegments; ++s) {
      const float angle = 2.0f * kPi * static_cast<float>(s) / kSegments;
      const Vector3 around{std::cos(angle), 0.0f, std::sin(angle)};
      const float radius = radiusOf(r);
      g.Add({around.x * radius, heightOf(r), around.z * radius}, normalOf(r, around),
            {static_cast<float>(s) / kSegments, static_cast<float>(r) / rings});
    }
  }
  const int32_t stride = kSegments + 1;
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < kSegments; ++s) {
      const int32_t a = base + r * stride + s;
      // With base 0, ring 1 and segment 2 give a = 27 and the quad 27, 52, 53, 28. Going up before
      // going around makes the faces point outward, provided heightOf rises with r.
      g.Quad(a, a + stride, a + stride + 1, a + 1);
    }
  }
}

// A disc of radius 0.5, matching the cylinder's side. It has its own rim vertices because their
// normals point along y, while those of the side point outward; sharing them would smooth the
// edge.
void Cap(Geometry& g, float y, bool up) {
  const Vector3 normal{0.0f, up ? 1.0f : -1.0f, 0.0f};
  const int32_t centre = g.Add({0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
  const int32_t first = static_cast<int32_t>(g.vertices.size());
  for (int s = 0; s <= kSegments; ++s) {
    const float angle = 2.0f * kPi * static_cast<float>(s) / kSegments;
    const float x = std::cos(angle) * 0.5f;
    const float z = std::sin(angle) * 0.5f;
    g.Add({x, y, z}, normal, {x + 0.5f, z + 0.5f});
  }
  for (int s = 0; s < kSegments; ++s) {
    const int32_t a = first + s;
    // The angle runs from +x towards +z, so the two discs need opposite winding to face up and
    // down.
    if (up) {
      g.triangles.insert(g.triangles.end(), {centre, a + 1, a});
    } else {
      g.triangles.insert(g.triangles.end(), {centre, a, a + 1});
    }
  }
}

Geometry Sphere() {
  Geometry g;
  // Ring 0 is the bottom pole (height -0.5, radius 0), ring 8 the equator (height 0, radius 0.5)
  // and ring 16 the top pole. Each pole is a full ring of coincident vertices, which differ in u.
  auto polar = [](int r) { return kPi * static_cast<float>(r) / kRings; };
  Lathe(
      g, kRings, [&](int r) { return -0.5f * std::cos(polar(r)); },
      [&](int r) { return 0.5f * std::sin(polar(r)); },
      [&](int r, const Vector3& around) {
        return Vector3{around.x * std::sin(polar(r)), -std::cos(polar(r)),
                       around.z * std::sin(polar(r))};
      });
  return g;
}

Geometry Capsule() {
  // Two half spheres of radius 0.5 centred at y = -0.5 and 0.5, joined by the side.
  Geometry g;
  const int half = kRings / 2;
  // The equator is used twice: rings 8 and 9 both get an angle of pi / 2, but offsets of -0.5 and
  // 0.5. The band between them is the straight side, which is why Lathe gets kRings + 1 bands. The
  // ends lie at y = -1 and y = 1.
  auto polar = [&](int r) { return kPi * static_cast<float>(r <= half ? r : r - 1) / kRings; };
  auto offset = [&](int r) { return r <= half ? -0.5f : 0.5f; };
  Lathe(
      g, kRings + 1, [&](int r) { return offset(r) - 0.5f * std::cos(polar(r)); },
      [&](int r) { return 0.5f * std::sin(polar(r)); },
      [&](int r, const Vector3& around) {
        return Vector3{around.x * std::sin(polar(r)), -std::cos(polar(r)),
                       around.z * std::sin(polar(r))};
      });
  return g;
}

Geometry Cylinder() {
  Geometry g;
  // One band between two rings gives 50 vertices, so the top cap's centre is vertex 50 and its rim
  // starts at 51.
  Lathe(
      g, 1, [](int r) { return r == 0 ? -1.0f : 1.0f; }, [](int) { return 0.5f; },
      [](int, const Vector3& around) { return around; });
  Cap(g, 1.0f, true);
  Cap(g, -1.0f, false);
  return g;
}

Geometry Cube() {
  Geometry g;
  const Vector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  // Each face adds four vertices of its own, 24 in all, because a corner needs a different normal
  // on each of its three faces.
  for (const Vector3& n : axes) {
    // Two directions across the face, so that u × v points along the normal.
    const Vector3 u = std::abs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
    // The choice of u above is never parallel to n, which would make this product zero. For n =
    // (0, 1, 0), u is (1, 0, 0) and v is (0, 0, -1).
    const Vector3 v = Vector3::Cross(n, u);
    const Vector3 centre = n * 0.5f;
    const int32_t a = g.Add(centre - u * 0.5f - v * 0.5f, n, {0, 0});
    const int32_t b = g.Add(centre + u * 0.5f - v * 0.5f, n, {1, 0});
    const int32_t c = g.Add(centre + u * 0.5f + v * 0.5f, n, {1, 1});
    const int32_t d = g.Add(centre - u * 0.5f + v * 0.5f, n, {0, 1});
    g.Quad(a, d, c, b);
  }
  return g;
}

Geometry Plane() {
  constexpr int kCells = 10;
  Geometry g;
  // Ten cells need 11 vertices per side, 121 in all; subtracting 5 centres the grid on the origin.
  for (int z = 0; z <= kCells; ++z) {
    for (int x = 0; x <= kCells; ++x) {
      g.Add({static_cast<float>(x) - 5.0f, 0.0f, static_cast<float>(z) - 5.0f}, Vector3::up,
            {static_cast<float>(x) / kCells, static_cast<float>(z) / kCells});
    }
  }
  for (int z = 0; z < kCells; ++z) {
    for (int x = 0; x < kCells; ++x) {
      // For z = 1 and x = 2, a is 13 and the quad is 13, 24, 25, 14, which faces up.
      const int32_t a = z * (kCells + 1) + x;
      g.Quad(a, a + kCells + 1, a + kCells + 2, a + 1);
    }
  }
  return g;
}

Geometry QuadShape() {
  Geometry g;
  const Vector3 back{0.0f, 0.0f, -1.0f};
  const int32_t a = g.Add({-0.5f, -0.5f, 0.0f}, back, {0, 0});
  const int32_t b = g.Add({0.5f, -0.5f, 0.0f}, back, {1, 0});
  const int32_t c = g.Add({0.5f, 0.5f, 0.0f}, back, {1, 1});
  const int32_t d = g.Add({-0.5f, 0.5f, 0.0f}, back, {0, 1});
  // Going up the left edge first makes the face point towards -z, in line with the stored normal.
  g.Quad(a, d, c, b);
  return g;
}

const char* NameOf(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Sphere:
      return "Sphere";
    case PrimitiveType::Capsule:
      return "Capsule";
    case PrimitiveType::Cylinder:
      return "Cylinder";
    case PrimitiveType::Cube:
      return "Cube";
    case PrimitiveType::Plane:
      return "Plane";
    case PrimitiveType::Quad:
      return "Quad";
  }
  return "Cube";
}

}  // namespace

Mesh* CreatePrimitiveMesh(PrimitiveType type) {
  Geometry g;
  switch (type) {
    case PrimitiveType::Sphere:
      g = Sphere();
      break;
    case PrimitiveType::Capsule:
      g = Capsule();
      break;
    case PrimitiveType::Cylinder:
      g = Cylinder();
      break;
    case PrimitiveType::Cube:
      g = Cube();
      break;
    case PrimitiveType::Plane:
      g = Plane();
      break;
    case PrimitiveType::Quad:
      g = QuadShape();
      break;
  }
  Mesh* mesh = Mesh::Create(NameOf(type));
  mesh->vertices(std::move(g.vertices));
  mesh->normals(std::move(g.normals));
  mesh->uv(std::move(g.uv));
  mesh->triangles(g.triangles);
  // Comes after the positions are set, since the bounds are worked out from them.
  mesh->RecalculateBounds();
  return mesh;
}

SceneObject* CreatePrimitive(PrimitiveType type) {
  SceneObject* object = SceneObject::Create(NameOf(type));
  Mesh* mesh = CreatePrimitiveMesh(type);
  object->AddComponent<MeshFilter>()->sharedMesh(mesh);
  object->AddComponent<MeshRenderer>()->sharedMaterial(Material::Create("Standard"));
  // No size is set on the sphere, capsule and box colliders, so they rely on what those components
  // set up themselves. The mesh collider shares the mesh with the filter.
  switch (type) {
    case PrimitiveType::Sphere:
      object->AddComponent<SphereCollider>();
      break;
    case PrimitiveType::Capsule:
    case PrimitiveType::Cylinder:
      object->AddComponent<CapsuleCollider>();
      break;
    case PrimitiveType::Cube:
      object->AddComponent<BoxCollider>();
      break;
    case PrimitiveType::Plane:
    case PrimitiveType::Quad:
      object->AddComponent<MeshCollider>()->sharedMesh(mesh);
      break;
  }
  return object;
}

}  // namespace engine

QV_REGISTER_TYPES(EnginePrimitives) {
  using engine::PrimitiveType;
  engine::RegisterEnum<PrimitiveType>("engine.PrimitiveType", "engine", registry)
      .Value("Sphere", PrimitiveType::Sphere)
      .Value("Capsule", PrimitiveType::Capsule)
      .Value("Cylinder", PrimitiveType::Cylinder)
      .Value("Cube", PrimitiveType::Cube)
      .Value("Plane", PrimitiveType::Plane)
      .Value("Quad", PrimitiveType::Quad);
}
