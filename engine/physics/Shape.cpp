/*
 * Computes the world box around a shape and the world corners of a mesh triangle, converting mesh
 * data through toWorld on each call.
 */
#include "engine/physics/Shape.h"

#include <cmath>

namespace engine::detail {

Bounds Shape::bounds() const {
  Bounds result;
  switch (kind) {
    case Kind::None:
      result.center = center;
      break;
    case Kind::Box: {
      // Extents of a rotated box: the absolute rotation matrix applied to the half size.
      const Vector3 ax = rotation * Vector3::right;
      const Vector3 ay = rotation * Vector3::up;
      const Vector3 az = rotation * Vector3::forward;
      result.center = center;
      // A box with half size (1, 1, 1) turned 45 degrees about y reaches 0.707 + 0.707, about
      // 1.414, along x and z.
      result.extents = {
          std::fabs(ax.x) * half.x + std::fabs(ay.x) * half.y + std::fabs(az.x) * half.z,
          std::fabs(ax.y) * half.x + std::fabs(ay.y) * half.y + std::fabs(az.y) * half.z,
          std::fabs(ax.z) * half.x + std::fabs(ay.z) * half.y + std::fabs(az.z) * half.z};
      break;
    }
    case Kind::Sphere:
    case Kind::Capsule: {
      const Vector3 r(radius, radius, radius);
      result.SetMinMax(Vector3::Min(a, b) - r, Vector3::Max(a, b) + r);
      break;
    }
    case Kind::Mesh: {
      if (!mesh || mesh->vertices.empty()) {
        // A mesh without vertices has no extent, so the box sits at the mesh origin's world
        // position.
        result.center = toWorld.MultiplyPoint3x4(Vector3::zero);
        break;
      }
      const Vector3 lo = mesh->bounds.min();
      const Vector3 hi = mesh->bounds.max();
      bool first = true;
      for (int i = 0; i < 8; ++i) {
        // The low three bits of i choose hi or lo for x, y and z, so i = 5 gives (hi.x, lo.y,
        // hi.z).
        const Vector3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const Vector3 w = toWorld.MultiplyPoint3x4(corner);
        if (first) {
          // Starting from the first corner keeps the default box out of the result.
          result = Bounds(w, Vector3::zero);
          first = false;
        } else {
          result.Encapsulate(w);
        }
      }
      break;
    }
  }
  return result;
}

// Needs a mesh and an index from 0 to triangleCount() - 1. Corners keep their stored order even
// when the matrix mirrors.
void Shape::WorldTriangle(int32_t index, Vector3& p, Vector3& q, Vector3& r) const {
  const auto& tris = mesh->triangles;
  const auto& verts = mesh->vertices;
  const size_t base = static_cast<size_t>(index) * 3;
  p = toWorld.MultiplyPoint3x4(verts[static_cast<size_t>(tris[base])]);
  q = toWorld.MultiplyPoint3x4(verts[static_cast<size_t>(tris[base + 1])]);
  r = toWorld.MultiplyPoint3x4(verts[static_cast<size_t>(tris[base + 2])]);
}

}  // namespace engine::detail
