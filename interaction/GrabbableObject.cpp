#include "interaction/GrabbableObject.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/runtime/Time.h"
#include "interaction/DefaultPositioner.h"
#include "interaction/InteractionArgs.h"
#include "interaction/InteractionDevice.h"
#include "interaction/InteractionManager.h"

namespace Quorvanta::InteractionSystem {

void GrabbableObject::Start() {
  InteractionManager::RegisterInteraction(this);
  if (!deviceSnapPoints || deviceSnapPoints->empty())
    deviceSnapPoints = SnapPoints{engine::Ref<engine::Transform>(transform())};
  auto placement = std::make_shared<InteractionArgs>();
  placement->type = StateTransitionCondition::Placement;
  interactionArgs = {placement};
  if (GetComponent<DefaultPositioner>() == nullptr)
    sceneObject()->AddComponent<DefaultPositioner>();
  rigidBody_ = GetComponent<engine::Rigidbody>();
}

void GrabbableObject::BeginInteract(InteractionDevice* device) {
  OnGrab();
  if (device != nullptr) device->AddTrackedObject(this);
}

void GrabbableObject::EndInteract(InteractionDevice* device, int32_t success) {
  (void)success;
  if (device != nullptr) device->RemoveTrackedObject(this);
  OnUngrab();
}

void GrabbableObject::OnGrab() {
  StopRoutine("StopIgnoreCollision");
  lastPos_ = {transform()->position()};
  lastRot_ = {transform()->eulerAngles()};
  if (rigidBody_) {
    rigidBody_->useGravity = false;
    rigidBody_->velocity = engine::Vector3{};
  }
  grabbed_ = true;
  _triggeredTransitionCondtiion = StateTransitionCondition::PointerDown;
  Interact();
  OnFinish();
}

void GrabbableObject::OnUngrab() {
  StopRoutine("StopIgnoreCollision");
  if (rigidBody_) {
    rigidBody_->useGravity = true;
    // Before the first fixed step there is one sample only: the object drops still.
    if (lastPos_.size() >= 2) {
      const engine::Vector3 step = lastPos_.back() - lastPos_[lastPos_.size() - 2];
      const engine::Vector3 velocity = step / engine::Time::fixedDeltaTime();
      rigidBody_->AddForce(velocity * VelocityMultiplier, engine::ForceMode::Impulse);
    }
  }
  if (auto* collider = GetComponent<engine::Collider>()) collider->isTrigger = false;
  grabbed_ = false;
  _triggeredTransitionCondtiion = StateTransitionCondition::PointerUp;
  Interact();
}

void GrabbableObject::FixedUpdate() {
  if (!grabbed_) return;
  lastPos_.push_back(transform()->position());
  lastRot_.push_back(transform()->eulerAngles());
  while (lastPos_.size() > static_cast<std::size_t>(sampleSize))
    lastPos_.erase(lastPos_.begin());
  while (lastRot_.size() > static_cast<std::size_t>(sampleSize))
    lastRot_.erase(lastRot_.begin());
  hasBeenGrabbed_ = true;
  lastInRange_ = engine::Time::time();
}

}  // namespace Quorvanta::InteractionSystem
