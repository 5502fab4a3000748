/*
 * Lets an input device pick an object up and throws it on release. BeginInteract leads to OnGrab,
 * which starts the sample lists; FixedUpdate extends them while grabbed_ is set, and OnUngrab
 * turns the last two positions into an impulse. While the object is not held, FixedUpdate runs the
 * check that brings it back to the VR rig. Start caches the rigid body, and without one grabbing
 * still works but nothing is thrown.
 */
#include "interaction/GrabbableObject.h"

#include <cmath>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "interaction/ActionBounds.h"
#include "interaction/DefaultPositioner.h"
#include "interaction/InteractionArgs.h"
#include "interaction/InteractionConfiguration.h"
#include "interaction/InteractionDevice.h"
#include "interaction/InteractionManager.h"
#include "interaction/OrbitCamera.h"
#include "ui/shell/IVrRig.h"

namespace Quorvanta::InteractionSystem {

// The interaction's own start step runs first (its colliders, its configuration and the
// first state at the scene's load); the action object's start step does not run.
void GrabbableObject::Start() {
  Interaction::Start();
  InteractionManager::RegisterInteraction(this);
  // A missing list and an empty one are treated alike: the object's own transform becomes its
  // single snap point.
  if (!deviceSnapPoints || deviceSnapPoints->empty())
    deviceSnapPoints = SnapPoints{engine::Ref<engine::Transform>(transform())};
  auto placement = std::make_shared<InteractionArgs>();
  placement->type = StateTransitionCondition::Placement;
  interactionArgs = {placement};
  if (GetComponent<DefaultPositioner>() == nullptr)
    sceneObject()->AddComponent<DefaultPositioner>();
  rigidBody_ = GetComponent<engine::Rigidbody>();
}

// The grab state is set up before the device starts tracking, and EndInteract mirrors this: the
// device lets go before the throw is applied. A null device still grabs and releases.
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
  // Assigning one-element lists drops the samples of an earlier grab, which would otherwise feed
  // into the next throw.
  lastPos_ = {transform()->position()};
  lastRot_ = {transform()->eulerAngles()};
  if (rigidBody_) {
    rigidBody_->useGravity = false;
    rigidBody_->velocity = engine::Vector3{};
  }
  OrbitCamera::ToggleAllowOrbiter(false);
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
      // With the last two samples 0.04 apart on x and a fixed step of 0.02, the velocity is 2 on
      // x, then scaled by VelocityMultiplier.
      const engine::Vector3 step = lastPos_.back() - lastPos_[lastPos_.size() - 2];
      const engine::Vector3 velocity = step / engine::Time::fixedDeltaTime();
      rigidBody_->AddForce(velocity * VelocityMultiplier, engine::ForceMode::Impulse);
    }
  }
  OrbitCamera::ToggleAllowOrbiter(true);
  // Every release makes the collider solid, even if it was a trigger before the grab.
  if (auto* collider = GetComponent<engine::Collider>()) collider->isTrigger = false;
  grabbed_ = false;
  _triggeredTransitionCondtiion = StateTransitionCondition::PointerUp;
  Interact();
}

void GrabbableObject::OnTriggerEnter(engine::Collider& other) {
  ActionObject::OnTriggerEnter(other);
  const auto* bounds = other.GetComponent<ActionBounds>();
  if (bounds == nullptr || !interactionConfiguration) return;
  // The id is compared as text, so a filter of "07" does not match the id 7.
  if (std::to_string(bounds->boundsId) == interactionConfiguration->placementFilter)
    TransitionToState("On Finish");
}

engine::Routine GrabbableObject::StopIgnoreCollision(engine::SceneObject* go1,
                                                     engine::SceneObject* go2) {
  // Wrapped before the wait because either object may be destroyed during it; the check afterwards
  // then ends the routine.
  engine::Ref<engine::SceneObject> first(go1);
  engine::Ref<engine::SceneObject> second(go2);
  co_await engine::Wait::Seconds(0.5f);
  if (!first || !second) co_return;
  for (engine::Collider* a : first->GetComponents<engine::Collider>()) {
    for (engine::Collider* b : second->GetComponents<engine::Collider>())
      engine::Physics::IgnoreCollision(a, b, false);
  }
}

void GrabbableObject::FixedUpdate() {
  if (!grabbed_) {
    ReturnIfLeftOutOfRange();
    return;
  }
  lastPos_.push_back(transform()->position());
  lastRot_.push_back(transform()->eulerAngles());
  // Drops the oldest first: with a limit of 3, a fourth sample turns a, b, c, d into b, c, d. The
  // throw needs two samples, so sampleSize must not go below 2.
  while (lastPos_.size() > static_cast<std::size_t>(sampleSize))
    lastPos_.erase(lastPos_.begin());
  while (lastRot_.size() > static_cast<std::size_t>(sampleSize))
    lastRot_.erase(lastRot_.begin());
  hasBeenGrabbed_ = true;
  // Refreshed while held, so the return timer counts from the release and not from some earlier
  // moment.
  lastInRange_ = engine::Time::time();
}

void GrabbableObject::ReturnIfLeftOutOfRange() {
  if (!engine::Application::isVR() || !ReturnWhenOutOfRange || !hasBeenGrabbed_) return;
  const UI::IVrRig* rig = UI::IVrRig::Find();
  if (rig == nullptr) return;
  const engine::Vector3 rigPos = rig->RigRoot()->position();
  const engine::Vector3 pos = transform()->position();
  const float dx = rigPos.x - pos.x;
  const float dy = rigPos.y - pos.y;
  const float now = engine::Time::time();
  if (std::sqrt(dx * dx + dy * dy) < ReturnDistance) lastInRange_ = now;
  // Last in range at time 12 with a ReturnTime of 5, the object stays put until 17. Once moved it
  // is 0.5 from the rig, within the default ReturnDistance of 1.5, so the next check restarts the
  // timer; a distance set well below 0.5 would move it again step after step.
  if (now < lastInRange_ + ReturnTime) return;
  transform()->position(rigPos + engine::Vector3{0.0f, 0.5f, 0.0f});
  if (rigidBody_) rigidBody_->velocity = engine::Vector3{};
}

}  // namespace Quorvanta::InteractionSystem
