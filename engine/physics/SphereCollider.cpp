/*
 * Turns a sphere's local centre and radius into a world shape, and adds those two settings to its
 * cache key.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

detail::Shape SphereCollider::worldShape() const {
  detail::Shape shape;
  const Transform* t = transform();
  if (!t) return shape;
  const Vector3 s = t->lossyScale();
  shape.kind = detail::Shape::Kind::Sphere;
  // Both core ends sit at the centre, so segment-based queries see a capsule of zero length.
  shape.center = shape.a = shape.b = t->TransformPoint(center);
  shape.radius = std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  return shape;
}

bool SphereCollider::MakeShapeKey(detail::ShapeKey& key) const {
  key.Add(center);
  key.Add(radius);
  return true;
}

}  // namespace engine
