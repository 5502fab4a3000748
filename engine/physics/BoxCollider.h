#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` around `center`, both in the object's space.
class BoxCollider final : public Collider {
 public:
  BoxCollider() = default;
  BoxCollider(const BoxCollider& other) = default;
  QV_CLONEABLE(BoxCollider)

  ColliderSetting<Vector3> center;
  ColliderSetting<Vector3> size = Vector3::one;

  detail::Shape worldShape() const override;

 protected:
  bool MakeShapeKey(detail::ShapeKey& key) const override;
};

}  // namespace engine
