/*
 * Looks up the body, object and transform of a hit through its collider reference on each call, so
 * a null collider yields null from all three.
 */
#include "engine/physics/ControllerColliderHit.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"

namespace engine {

Rigidbody* ControllerColliderHit::rigidbody() const {
  const Collider* c = collider();
  return c ? c->attachedRigidbody() : nullptr;
}

SceneObject* ControllerColliderHit::sceneObject() const {
  const Collider* c = collider();
  return c ? c->sceneObject() : nullptr;
}

Transform* ControllerColliderHit::transform() const {
  const Collider* c = collider();
  return c ? c->transform() : nullptr;
}

}  // namespace engine
