#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `radius` around `center` in the object's space; the radius scales by the
// largest axis of the object's scale.
class SphereCollider final : public Collider {
 public:
  SphereCollider() = default;
  SphereCollider(const SphereCollider& other) = default;
  QV_CLONEABLE(SphereCollider)

  ColliderSetting<Vector3> center;
  ColliderSetting<float> radius = 0.5f;

  detail::Shape worldShape() const override;

 protected:
  bool MakeShapeKey(detail::ShapeKey& key) const override;
};

}  // namespace engine
