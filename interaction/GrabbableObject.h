#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Routine.h"
#include "interaction/ActionObject.h"

namespace Quorvanta::InteractionSystem {

// A step done by picking the object up: held, it follows the input device with gravity off;
// let go, it is thrown with the velocity of its last fixed step. Grabbing finishes the step.
class GrabbableObject : public ActionObject {
 public:
  QV_CLONEABLE(GrabbableObject)

  static constexpr int32_t sampleSize = 3;

  bool ReturnWhenOutOfRange = false;
  float ReturnDistance = 1.5f;
  float ReturnTime = 5.0f;
  float VelocityMultiplier = 1.0f;
  // Carried; the release has no spin.
  float AngularVelocityMultiplier = 1.0f;

  void BeginInteract(InteractionDevice* device) override;
  void EndInteract(InteractionDevice* device, int32_t success) override;
  void OnUngrab();
  // A trigger contact with bounds whose id is the configuration's placement filter takes
  // the object to its state "On Finish".
  void OnTriggerEnter(engine::Collider& other) override;
  // Waits half a second, then lets the colliders of the two objects collide again. Started
  // as the routine "StopIgnoreCollision"; grabbing and releasing stop it.
  engine::Routine StopIgnoreCollision(engine::SceneObject* go1, engine::SceneObject* go2);

  bool grabbed() const { return grabbed_; }
  bool hasBeenGrabbed() const { return hasBeenGrabbed_; }
  const std::vector<engine::Vector3>& lastPos() const { return lastPos_; }

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  void OnGrab();
  // In VR, a released object left out of range of the rig for `ReturnTime` comes back 0.5
  // above the rig, still.
  void ReturnIfLeftOutOfRange();

  std::vector<engine::Vector3> lastPos_;
  std::vector<engine::Vector3> lastRot_;
  bool grabbed_ = false;
  float lastInRange_ = -10.0f;
  bool hasBeenGrabbed_ = false;
  engine::Ref<engine::Rigidbody> rigidBody_;
};

}  // namespace Quorvanta::InteractionSystem
