/*
 * Turns a completed click into the step's result. EndInteract records the click as the pending
 * condition and calls Interact, which passes only clicks and timers on to DoOnInteract; that
 * either finishes the step or flips the toggle. isOn holds the on/off state across clicks until
 * ResetAction clears it.
 */
#include "interaction/SimpleAction.h"

#include "core/EventManager.h"
#include "interaction/InteractionArgs.h"

namespace Quorvanta::InteractionSystem {

namespace {
IInteractable::ArgsList Click() {
  auto click = std::make_shared<InteractionArgs>();
  click->type = StateTransitionCondition::PointerClick;
  return {click};
}
}  // namespace

SimpleAction::SimpleAction() : clickArgs(Click()) {}

// Builds its own click arguments, since copying the shared pointers would tie both objects to one
// InteractionArgs.
SimpleAction::SimpleAction(const SimpleAction& other)
    : ActionObject(other), clickArgs(Click()), isToggle(other.isToggle) {}

void SimpleAction::Start() {
  ActionObject::Start();
  EventName = "Simple";
  SimpleAction* self = this;
  action = isToggle ? engine::Delegate<>(this, [self] { self->OnComplete(); })
                    : engine::Delegate<>(this, [self] { self->OnFinish(); });
}

void SimpleAction::OnEnable() {
  ActionObject::OnEnable();
  SimpleAction* self = this;
  // Only fills an empty action, so re-enabling keeps the toggle's current binding; Start assigns
  // the one that suits isToggle.
  if (action.empty()) action = engine::Delegate<>(this, [self] { self->OnFinish(); });
}

void SimpleAction::OnDisable() {
  Interaction::OnDisable();
}

void SimpleAction::EndInteract(InteractionDevice* device, int32_t success) {
  // The press ran the base version, which set the wires moving until stopped; the
  // release ends that whatever its outcome, but takes none of the base's transitions.
  ReleaseFromDevice(device);
  // Only -1 stops here; 0 or any other value counts as a click.
  if (success == -1) return;
  _triggeredTransitionCondtiion = StateTransitionCondition::PointerClick;
  Interact();
}

void SimpleAction::Interact() {
  const StateTransitionCondition pending = _triggeredTransitionCondtiion;
  if (pending != StateTransitionCondition::PointerClick &&
      pending != StateTransitionCondition::Time)
    return;
  Interaction::Interact();
  DoOnInteract();
}

void SimpleAction::DoOnInteract() {
  if (!isToggle) {
    isOn = !isOn;
    OnFinish();
    return;
  }
  SimpleAction* self = this;
  action = activeAction() ? engine::Delegate<>(this, [self] { self->OnFinish(); })
                          : engine::Delegate<>(this, [self] { self->OnComplete(); });
  // Flipped before the callbacks and tweens, so they see the new state: from off, DoTweens
  // receives true.
  isOn = !isOn;
  OnFinishActions.Invoke();
  if (state() == ActionState::Active) {
    if (auto* events = EventManager::Instance()) events->TriggerEvent("Complete");
  }
  DoTweens("On Finish", isOn);
}

void SimpleAction::ResetAction(bool isRewind) {
  isOn = false;
  ActionObject::ResetAction(isRewind);
}

}  // namespace Quorvanta::InteractionSystem
