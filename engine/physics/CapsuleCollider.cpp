/*
 * Turns capsule settings and the object's transform into a world segment with a radius, and keys
 * those settings for the inherited shape cache.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

detail::Shape CapsuleCollider::worldShape() const {
  detail::Shape shape;
  const Transform* t = transform();
  if (!t) return shape;
  const int axis = direction == 0 || direction == 2 ? direction.get() : 1;
  const Vector3 s = t->lossyScale();
  const float along = std::fabs(s[axis]);
  const float across = std::max(std::fabs(s[(axis + 1) % 3]), std::fabs(s[(axis + 2) % 3]));
  Vector3 unit;
  unit[axis] = 1.0f;
  const Vector3 dir = t->rotation() * unit;
  shape.kind = detail::Shape::Kind::Capsule;
  shape.center = t->TransformPoint(center);
  shape.radius = std::fabs(radius) * across;
  // Each cap takes one radius off the half height: height 2 and radius 0.5 at scale 1 leave 0.5; a
  // height below the diameter clamps to zero, giving a sphere.
  const float halfSegment = std::max(0.0f, std::fabs(height) * along * 0.5f - shape.radius);
  shape.a = shape.center - dir * halfSegment;
  shape.b = shape.center + dir * halfSegment;
  return shape;
}

bool CapsuleCollider::MakeShapeKey(detail::ShapeKey& key) const {
  key.Add(center);
  key.Add(radius);
  key.Add(height);
  key.Add(static_cast<float>(direction));
  return true;
}

}  // namespace engine
