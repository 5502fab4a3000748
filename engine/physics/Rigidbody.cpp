/*
 * Gathers forces between fixed steps and applies them in Integrate, which updates the velocities
 * and then moves and turns the transform. AddForce sorts its input into a part scaled by the step
 * time and a part applied at once, and Integrate empties both. Constructors and destructor keep
 * the body in PhysicsWorld's list, so a copy is stepped as well.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Zeroes the components that the constraint flags freeze (bits for x, y and z at
// `first`, `first` * 2 and `first` * 4).
Vector3 Frozen(const Vector3& v, RigidbodyConstraints constraints, int32_t first) {
  const auto bits = static_cast<int32_t>(constraints);
  return {(bits & first) ? 0.0f : v.x, (bits & (first << 1)) ? 0.0f : v.y,
          (bits & (first << 2)) ? 0.0f : v.z};
}

}  // namespace

Rigidbody::Rigidbody() {
  detail::PhysicsWorld::Add(this);
}

// Forces still pending on the other body are not copied.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      velocity(other.velocity),
      angularVelocity(other.angularVelocity),
      constraints(other.constraints),
      interpolation(other.interpolation),
      collisionDetectionMode(other.collisionDetectionMode) {
  detail::PhysicsWorld::Add(this);
}

Rigidbody::~Rigidbody() {
  detail::PhysicsWorld::Remove(this);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (isKinematic || !Finite(force)) return;
  // The floor keeps a zero or negative mass from dividing by zero or reversing the force.
  const float m = std::max(mass, 1e-7f);
  switch (mode) {
    case ForceMode::Force:
      pendingAcceleration_ += force / m;
      break;
    case ForceMode::Acceleration:
      pendingAcceleration_ += force;
      break;
    case ForceMode::Impulse:
      pendingVelocityChange_ += force / m;
      break;
    case ForceMode::VelocityChange:
      pendingVelocityChange_ += force;
      break;
  }
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& /*position*/,
                                   ForceMode mode) {
  AddForce(force, mode);
}

void Rigidbody::Integrate(float deltaTime) {
  const Vector3 acceleration = pendingAcceleration_;
  const Vector3 change = pendingVelocityChange_;
  // Cleared before the early return, so forces left on a body that has since become kinematic are
  // discarded, not saved up.
  pendingAcceleration_ = pendingVelocityChange_ = Vector3::zero;
  Transform* t = transform();
  if (isKinematic || !t || !(deltaTime > 0.0f)) return;

  velocity += acceleration * deltaTime + change;
  // This form cannot reverse the velocity however large the drag: a drag of 1 over 0.02 s leaves 1
  // / 1.02, about 98%.
  if (drag > 0.0f) velocity *= 1.0f / (1.0f + drag * deltaTime);
  if (angularDrag > 0.0f) angularVelocity *= 1.0f / (1.0f + angularDrag * deltaTime);
  // Frozen after the forces are added, so a push along a frozen axis is lost. 2 and 16 are the X
  // flags for position and rotation.
  velocity = Frozen(velocity, constraints, 2);
  angularVelocity = Frozen(angularVelocity, constraints, 16);
  if (!Finite(velocity)) velocity = Vector3::zero;
  if (!Finite(angularVelocity)) angularVelocity = Vector3::zero;

  if (velocity.sqrMagnitude() > 0.0f) t->position(t->position() + velocity * deltaTime);
  const float speed = angularVelocity.magnitude();
  if (speed > 0.0f) {
    // The vector's length is the turning rate and its direction the axis: pi radians per second
    // over 0.02 s turns 3.6 degrees. Multiplying on the left turns about world axes.
    const Quaternion turn =
        Quaternion::AngleAxis(speed * deltaTime * Mathf::Rad2Deg, angularVelocity / speed);
    t->rotation(turn * t->rotation());
  }
}

}  // namespace engine
