/*
 * Builds a box's world shape and keys the settings it reads, so the inherited cache rebuilds when
 * they change.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

detail::Shape BoxCollider::worldShape() const {
  detail::Shape shape;
  const Transform* t = transform();
  if (!t) return shape;
  const Vector3 scale = t->lossyScale();
  shape.kind = detail::Shape::Kind::Box;
  shape.center = t->TransformPoint(center);
  shape.rotation = t->rotation();
  // Half extents stay non-negative under a mirrored scale: size 2 at scale -3 gives 3.
  shape.half = {std::fabs(size->x * scale.x) * 0.5f, std::fabs(size->y * scale.y) * 0.5f,
                std::fabs(size->z * scale.z) * 0.5f};
  return shape;
}

bool BoxCollider::MakeShapeKey(detail::ShapeKey& key) const {
  key.Add(center);
  key.Add(size);
  return true;
}

}  // namespace engine
