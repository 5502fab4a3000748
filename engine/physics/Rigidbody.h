#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

// A physical body as data. The headless world has no general dynamics: on each fixed
// step a non-kinematic body takes the forces and impulses added since the last step into
// its velocity, is slowed by its drag, and moves its transform by its velocity (and turns
// it by its angular velocity, radians per second). Gravity is a stored setting and is not
// applied, since nothing would stop the fall. A kinematic body moves only when its
// transform is moved and ignores forces. Bodies take part in trigger contacts.
class Rigidbody final : public Component {
 public:
  Rigidbody();
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;
  QV_CLONEABLE(Rigidbody)

  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  Vector3 velocity;
  Vector3 angularVelocity;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

  // Adds a force for the next fixed step, read as `mode` says. Ignored by kinematic
  // bodies and for vectors that are not finite.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  // The same force applied at a world point: its linear part, as AddForce (the body is
  // not set turning).
  void AddForceAtPosition(const Vector3& force, const Vector3& position,
                          ForceMode mode = ForceMode::Force);

  // The fixed step (PhysicsWorld).
  void Integrate(float deltaTime);

 private:
  Vector3 pendingAcceleration_;    // applied over the step
  Vector3 pendingVelocityChange_;  // applied at once
};

}  // namespace engine
