#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::detail {

// A mesh collider's triangles as they were when its mesh was assigned.
struct MeshShape {
  std::vector<Vector3> vertices;
  std::vector<int32_t> triangles;  // three vertex indices per triangle, all in range
  Bounds bounds;                   // of the vertices, in mesh space
};

// The world geometry of one collider, rebuilt from its transform for each query.
struct Shape {
  enum class Kind : uint8_t { None, Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::None;

  // Box: centre, orientation and half extents, in world units.
  Vector3 center;
  Quaternion rotation = Quaternion::identity;
  Vector3 half;

  // Sphere (a == b) and capsule: the core segment and the radius around it.
  Vector3 a;
  Vector3 b;
  float radius = 0.0f;

  // Mesh: the baked triangles and the mesh-to-world matrix. `flipped` when that matrix
  // mirrors, which swaps the winding of the world triangles.
  const MeshShape* mesh = nullptr;
  Matrix4x4 toWorld;
  Matrix4x4 toLocal;
  bool convex = false;
  bool flipped = false;

  bool rounded() const { return kind == Kind::Sphere || kind == Kind::Capsule; }
  // The world axis-aligned box around the shape.
  Bounds bounds() const;
  int32_t triangleCount() const {
    return mesh ? static_cast<int32_t>(mesh->triangles.size() / 3) : 0;
  }
  // Corners of triangle `index` in world space.
  void WorldTriangle(int32_t index, Vector3& p, Vector3& q, Vector3& r) const;
};

}  // namespace engine::detail
