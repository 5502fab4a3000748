#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// What a ray or sphere cast touched: the point on the collider, the surface normal there,
// the distance travelled along the cast, and the collider (null once it is destroyed).
struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
  // The mesh triangle hit, -1 for other colliders.
  int32_t triangleIndex = -1;

  Collider* collider() const { return collider_.get(); }
  void collider(Collider* value);
  Transform* transform() const;
  Rigidbody* rigidbody() const;

 private:
  Ref<Collider> collider_;
};

}  // namespace engine
