#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

// An upright capsule that is moved by code rather than by forces. Move slides it along
// the solid colliders it meets, climbs steps up to `stepOffset` high and walkable slopes
// up to `slopeLimit` degrees, keeps `skinWidth` between itself and what it touches, and
// reports where it touched. It counts as a body for trigger contacts and is itself a
// collider for queries. It does not collide with colliders on its own object or below
// it in the hierarchy (what it carries moves with it). The capsule stays upright whatever
// the object's rotation: `center` is offset from the position by the object's scale, the
// height scales with the scale's y and the radius with the larger of x and z.
class CharacterController final : public Collider {
 public:
  CharacterController() = default;
  CharacterController(const CharacterController& other) = default;
  QV_CLONEABLE(CharacterController)

  Vector3 center;
  float radius = 0.5f;
  float height = 2.0f;
  float slopeLimit = 45.0f;
  float stepOffset = 0.3f;
  float skinWidth = 0.08f;
  float minMoveDistance = 0.001f;

  // Moves by `motion` (world units), as far as the colliders allow; returns where the
  // capsule touched. A motion shorter than `minMoveDistance`, or a controller that does
  // not take part (disabled, inactive), does not move and reports None. Contacts go to
  // IControllerColliderHitListener components on the object once the move is done.
  CollisionFlags Move(const Vector3& motion);

  // Whether the last move touched ground below.
  bool isGrounded() const { return HasFlag(collisionFlags_, CollisionFlags::Below); }
  CollisionFlags collisionFlags() const { return collisionFlags_; }
  // The distance covered by the last move over the frame time it ran in.
  Vector3 velocity() const { return velocity_; }

  detail::Shape worldShape() const override;

 private:
  CollisionFlags collisionFlags_ = CollisionFlags::None;
  Vector3 velocity_;
};

}  // namespace engine
