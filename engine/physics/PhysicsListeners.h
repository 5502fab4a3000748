#pragma once

namespace engine {

class Collider;
struct ControllerColliderHit;

// Trigger contacts, reported on the fixed step to every component implementing this on the
// object of either collider (and on the object of its attached rigid body). A contact needs
// a trigger on one side and a rigid body or character controller on at least one side.
// Enter comes on the first step the two touch, Stay on each later step they still do, Exit
// on the first step they no longer do (also when one is disabled or deactivated; not when
// one is destroyed). As with the engine's other physics messages, a disabled behaviour
// still receives them.
class ITriggerListener {
 public:
  virtual ~ITriggerListener() = default;
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
};

// A character controller's contacts during CharacterController::Move, reported to the
// components implementing this on the controller's object, at the end of the move.
class IControllerColliderHitListener {
 public:
  virtual ~IControllerColliderHitListener() = default;
  virtual void OnControllerColliderHit(ControllerColliderHit& hit) = 0;
};

}  // namespace engine
