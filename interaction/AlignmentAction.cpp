/*
 * Runs a place-and-confirm step from clicks, a dialog answer and a per-frame update. Interact uses
 * the follower's enabled flag to tell the two clicks apart, and ConfirmAlignment either finishes
 * the step or clears `isClicked` for another round. Update derives the step state from the flags
 * these leave behind.
 */
#include "interaction/AlignmentAction.h"

#include "core/EventManager.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "interaction/ActionBounds.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::InteractionSystem {

// The follower and the click and bounds flags aren't copied, so a copy starts unclicked and
// creates its own follower.
AlignmentAction::AlignmentAction(const AlignmentAction& other)
    : ActionObject(other),
      AlignmentAxis(other.AlignmentAxis),
      bound(other.bound),
      rotationType(other.rotationType),
      planeCollider(other.planeCollider),
      OnClickActions(other.OnClickActions) {}

void AlignmentAction::RemapRefs(const engine::RefRemap& remap) {
  ActionObject::RemapRefs(remap);
  remap(bound);
  remap(planeCollider);
  remap(follow);
}

void AlignmentAction::AddFollower() {
  follow = sceneObject()->AddComponent<MouseFollowRotation>();
  follow->planeCollider = planeCollider;
  // Kept off until the first click, which Interact recognises by this flag.
  follow->enabled(false);
  follow->Rotation = rotationType;
}

void AlignmentAction::Start() {
  // Neither the interaction's nor the step's own start: the step joins no load stage and
  // records no colliders, so devices never snap to it; wiring calls its Interact.
  EventName = "Alignment";
  AlignmentAction* self = this;
  action = engine::Delegate<>(this, [self] { self->OnFinish(); });
  AddFollower();
  bound = GetComponentInChildren<ActionBounds>(true);
}

void AlignmentAction::OnEnable() {
  ActionObject::OnEnable();
  AlignmentAction* self = this;
  action = engine::Delegate<>(this, [self] { self->OnFinish(); });
}

void AlignmentAction::OnDisable() {
  // Names Interaction directly, so an override in ActionObject would not run.
  Interaction::OnDisable();
}

void AlignmentAction::Interact() {
  if (!activeAction()) return;
  if (!isClicked) {
    if (!follow) AddFollower();
    OnClickActions.Invoke();
    isClicked = true;
  }
  if (!follow->enabled()) {
    follow->enabled(true);
    return;
  }
  follow->enabled(false);
  AlignmentAction* self = this;
  UI::DialogManager::ShowAlert(
      "Is this where you want to place the object?",
      engine::Delegate<>(this, [self] { self->ConfirmAlignment(true); }), "Yes", "Place Object",
      nullptr, engine::Delegate<>(this, [self] { self->ConfirmAlignment(false); }), "No");
}

void AlignmentAction::ConfirmAlignment(bool isConfirmed) {
  if (!isConfirmed) {
    // Clearing this makes the next click invoke OnClickActions again; the follower is already off,
    // so that click also resumes turning.
    isClicked = false;
    return;
  }
  if (auto* events = EventManager::Instance())
    events->TriggerEvent(inBounds ? "Correct" : "Incorrect");
  OnFinish();
}

// The first match wins: a finished step stays Inactive even when it is also a challenge or in
// bounds. If nothing matches, the previous state remains.
void AlignmentAction::Update() {
  if (isFinished) {
    _state = ActionState::Inactive;
    activeAction(false);
    StateChange(ActionState::Inactive);
  } else if (isChallenge) {
    _state = ActionState::Active;
    activeAction(true);
    StateChange(ActionState::Active);
  } else if (inBounds) {
    _state = ActionState::Correct;
    StateChange(ActionState::Correct);
  } else if (follow && follow->enabled()) {
    _state = ActionState::Incorrect;
    StateChange(ActionState::Incorrect);
  }
}

}  // namespace Quorvanta::InteractionSystem
