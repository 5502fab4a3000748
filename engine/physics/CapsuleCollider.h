#pragma once

#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

// A capsule around `center` along the object's axis `direction` (0 x, 1 y, 2 z; other
// values count as y): `height` from end to end, caps included, and `radius`. The height
// scales by the object's scale along that axis, the radius by the larger of the other two.
class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() = default;
  CapsuleCollider(const CapsuleCollider& other) = default;
  QV_CLONEABLE(CapsuleCollider)

  ColliderSetting<Vector3> center;
  ColliderSetting<float> radius = 0.5f;
  ColliderSetting<float> height = 2.0f;
  ColliderSetting<int32_t> direction = 1;

  detail::Shape worldShape() const override;

 protected:
  bool MakeShapeKey(detail::ShapeKey& key) const override;
};

}  // namespace engine
