#pragma once

#include <cstdint>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace Quorvanta::ViewHandling {

// A box of a culling area, in the owning area's local space.
struct OcclusionShape {
  enum class Shape : int32_t { BoundingBox = 0 };

  Shape shape = Shape::BoundingBox;
  engine::Vector3 center;
  float x = 1.0f;
  float y = 1.0f;
  float z = 1.0f;
  // Shapes drawn fully opaque in authoring views.
  static inline bool fullAlphaInEditor = false;

  Shape ShapeType() const { return shape; }
  // True when the point lies in the box or on its surface. The box is computed on the
  // first test and kept: centre from the owner's space, size along the world axes.
  bool PointInsideShape(const engine::Transform* owner, const engine::Vector3& point);

 private:
  bool gotBounds = false;
  engine::Bounds bounds;
};

}  // namespace Quorvanta::ViewHandling
