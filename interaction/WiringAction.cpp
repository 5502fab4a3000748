/*
 * Runs a wiring step in two Interact calls: the first lets the object follow the pointer, the
 * second raises the "Wiring" event and stops the following. While enabled, the step listens to
 * that event itself, and OnFinish then swaps its object for WireObject. Start has to run first,
 * since Interact does nothing without the follower it adds.
 */
#include "interaction/WiringAction.h"

#include "core/EventManager.h"
#include "engine/core/SceneObject.h"
#include "interaction/MouseFollow.h"

namespace Quorvanta::InteractionSystem {

namespace {
constexpr const char* kWiringEvent = "Wiring";
}

// The follower, the delegate and the listening flag are left out: they belong to one instance, and
// a copy gets its own in Start and OnEnable.
WiringAction::WiringAction(const WiringAction& other)
    : ActionObject(other),
      planeCollider(other.planeCollider),
      inBounds(other.inBounds),
      WireObject(other.WireObject) {}

void WiringAction::Start() {
  // Neither the interaction's nor the step's own start: the step joins no load stage and
  // listens to no id event; authored wiring calls its Interact.
  follow = sceneObject()->AddComponent<MouseFollowRotation>();
  follow->planeCollider = planeCollider;
  // Stays off until the first Interact, which uses this enabled state to tell the two calls apart.
  follow->enabled(false);
  follow->Rotation = MouseFollowRotation::RotationType::Pivot;
}

void WiringAction::OnEnable() {
  ActionObject::OnEnable();
  WiringAction* self = this;
  // Kept in a member because OnDisable has to pass the same delegate to StopListening.
  action_ = engine::Delegate<>(this, [self] { self->OnFinish(); });
  if (auto* events = EventManager::Instance()) {
    events->StartListening(kWiringEvent, action_);
    listening_ = true;
  }
}

void WiringAction::OnDisable() {
  Interaction::OnDisable();
  // Without an event manager in OnEnable nothing was registered, so there is nothing to remove.
  if (!listening_) return;
  listening_ = false;
  if (auto* events = EventManager::Instance()) events->StopListening(kWiringEvent, action_);
}

void WiringAction::Interact() {
  if (!follow) return;
  if (!follow->enabled()) {
    follow->enabled(true);
    return;
  }
  if (auto* events = EventManager::Instance()) events->TriggerEvent(kWiringEvent);
  // Tested again because listeners may have run since the check at the top.
  if (follow) follow->enabled(false);
}

void WiringAction::OnFinish() {
  ActionObject::OnFinish();
  if (WireObject) WireObject->SetActive(true);
  sceneObject()->SetActive(false);
  isFinished = true;
}

}  // namespace Quorvanta::InteractionSystem
