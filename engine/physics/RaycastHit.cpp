/*
 * Sets the hit's collider and looks up its transform and rigid body on request, giving null when
 * there is no collider.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"

namespace engine {

void RaycastHit::collider(Collider* value) {
  collider_ = value;
}

Transform* RaycastHit::transform() const {
  const Collider* c = collider();
  return c ? c->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
  const Collider* c = collider();
  return c ? c->attachedRigidbody() : nullptr;
}

}  // namespace engine
