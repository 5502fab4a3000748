#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class CharacterController;
class Collider;
class Rigidbody;
class SceneObject;
class Transform;

// One contact of a character controller's move: where it touched which collider, the
// surface normal there, the direction of the move and how far it had gone in that pass.
struct ControllerColliderHit {
  Vector3 point;
  Vector3 normal;
  Vector3 moveDirection;
  float moveLength = 0.0f;

  CharacterController* controller() const { return controller_.get(); }
  Collider* collider() const { return collider_.get(); }
  Rigidbody* rigidbody() const;
  SceneObject* sceneObject() const;
  Transform* transform() const;

 private:
  friend class CharacterController;
  Ref<CharacterController> controller_;
  Ref<Collider> collider_;
};

}  // namespace engine
