/*
 * Runs one step of an activity from activation to completion and reports its end. Initialize
 * activates the object, plays its tweens and outlines it; from Start on, an event named after id
 * calls Interact. OnFinish plays the closing tweens, marks the step inactive and finished, tells a
 * parent step or raises an application event, and then runs OnComplete, whereas ReportState runs
 * OnComplete before it reports. Methods that write _state directly also call activeAction and
 * StateChange, as the state setter would. The tween helpers pass items between steps through a
 * per-world clipboard.
 */
#include "interaction/ActionObject.h"

#include <algorithm>

#include "core/ActivityContext.h"
#include "core/EventManager.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/PerWorld.h"
#include "interaction/InteractionHighlight.h"
#include "interaction/KindOf.h"
#include "interaction/OutlineManager.h"
#include "platform/LearningResource.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::InteractionSystem {

ActionObject::ActionObject(const ActionObject& other)
    : Interaction(other),
      OnFinishActions(other.OnFinishActions),
      isHighlightAction(other.isHighlightAction),
      requiresConfirmation(other.requiresConfirmation),
      EventName(other.EventName),
      highlights(other.highlights),
      isChallenge(other.isChallenge),
      isEvaluation(other.isEvaluation),
      activateChildrenOnFinish(other.activateChildrenOnFinish),
      disableOnFinish(other.disableOnFinish),
      isChildAction(other.isChildAction),
      showTweens(other.showTweens),
      isOn(other.isOn),
      GlowStates(other.GlowStates) {}

ActionObject::~ActionObject() = default;

void ActionObject::RemapRefs(const engine::RefRemap& remap) {
  Interaction::RemapRefs(remap);
  remap(highlights);
  remap(governingParent);
}

void ActionObject::RaiseApp(const std::string& name) {
  if (auto* events = EventManager::Instance()) events->TriggerEvent(name);
}

// StateChange runs for every value, but activeAction is touched for Inactive and Active alone;
// another state leaves it as it was.
void ActionObject::state(ActionState value) {
  _state = value;
  if (value == ActionState::Inactive) activeAction(false);
  if (value == ActionState::Active) activeAction(true);
  StateChange(value);
}

void ActionObject::Start() {
  Interaction::Start();
  if (id.empty()) return;
  ActionObject* self = this;
  idListener_ = engine::Delegate<>(this, [self] { self->Interact(); });
  // The id is remembered as subscribed, so OnDestroy unhooks the same event name even if id has
  // changed since.
  listenedId_ = id;
  if (auto* events = EventManager::Instance()) events->StartListening(id, idListener_);
}

void ActionObject::OnDestroy() {
  if (!listenedId_.empty()) {
    if (auto* events = EventManager::Instance()) events->StopListening(listenedId_, idListener_);
  }
  Interaction::OnDestroy();
}

void ActionObject::OnEnable() {
  Interaction::OnEnable();
  TransitionToState("OnEnable");
  if (_state == ActionState::Active) DoTweens("On Enable");
}

void ActionObject::Initialize() {
  const auto& resource = ActivityContext::currentLearningResource();
  // Set before the SetFX call below, which adds no outline in a challenge.
  if (resource && resource->level_mode == "challenge") isChallenge = true;
  sceneObject()->SetActive(true);
  enabled(true);
  activeAction(true);
  TransitionToState("OnInitialize");
  DoTweens("OnInitialize");
  if (!IsKindOf(this, "MeasurementAction")) SetFX();
  for (engine::Collider* collider : GetComponents<engine::Collider>()) {
    if (dynamic_cast<engine::MeshCollider*>(collider) == nullptr) collider->enabled(true);
  }
}

void ActionObject::OnFinish() {
  DoTweens("On Finish", isOn);
  isFinished = true;
  _state = ActionState::Inactive;
  activeAction(false);
  StateChange(ActionState::Inactive);
  // A child step reports to a GroupAction on its direct parent if there is one, otherwise to
  // governingParent, not to both. A step that is no child raises an event instead: id "Step4"
  // gives "Step4Complete".
  if (!isChildAction) {
    RaiseApp(id + "Complete");
  } else {
    engine::Transform* parent = transform()->parent();
    auto* group = parent != nullptr ? parent->GetComponent<ActionObject>() : nullptr;
    if (group != nullptr && IsKindOf(group, "GroupAction")) {
      group->ChildActionFinished();
    } else if (governingParent) {
      governingParent->ChildActionFinished();
    }
  }
  OnComplete();
}

void ActionObject::OnComplete() {
  // The disable step only: the component stays enabled but leaves the device registry.
  if (disableOnFinish) Interaction::OnDisable();
  if (activateChildrenOnFinish) ActivateChildren();
  OnFinishActions.Invoke();
  OutlineManager::RemovePGOutline(sceneObject());
}

void ActionObject::ReportState(bool includeState) {
  OnComplete();
  if (isChildAction && governingParent) {
    governingParent->ChildActionFinished(_currentState ? _currentState->Name : std::string());
    return;
  }
  if (isChildAction) return;
  // With includeState, id "Step4" and a current state named "Open" raise "Step4OpenComplete". A
  // child without a governingParent has already returned and raises nothing.
  RaiseApp(id + (includeState && _currentState ? _currentState->Name : std::string()) + "Complete");
}

// A rewind resets the tweens and reopens the step. Otherwise the step is closed as if done,
// inactive and finished, but this method itself raises no Complete event and tells no parent.
void ActionObject::ResetAction(bool isRewind) {
  ResetTweens("On Finish", isRewind);
  if (isRewind) {
    isFinished = false;
    return;
  }
  _state = ActionState::Inactive;
  activeAction(false);
  StateChange(ActionState::Inactive);
  isFinished = true;
  OnComplete();
  OnFinishActions.Invoke();
}

void ActionObject::ToggleTrainer(bool trainerOn) {
  isChallenge = !trainerOn;
  SetFX();
}

// Outside play, in a challenge or without isHighlightAction, the outline is neither added nor
// removed here; OnComplete removes it without these conditions.
void ActionObject::SetFX() {
  if (!engine::Application::isPlaying() || !isHighlightAction || isChallenge) return;
  if (activeAction()) {
    OutlineManager::AddPGOutline(sceneObject());
  } else {
    OutlineManager::RemovePGOutline(sceneObject());
  }
}

// Makes the step inactive without finishing it: this method plays no tweens, leaves isFinished
// alone and raises no event.
void ActionObject::SetActionState() {
  _state = ActionState::Inactive;
  activeAction(false);
  StateChange(ActionState::Inactive);
}

void ActionObject::SetHighlightsActive(bool active) {
  for (const auto& hint : highlights) {
    if (!hint) continue;
    if (active) {
      hint->BeginBlink();
    } else {
      hint->EndBlink();
    }
  }
}

void ActionObject::ActivateChildren() {
  engine::Transform* own = transform();
  for (int32_t i = 0; i < own->childCount(); ++i) {
    engine::SceneObject* child = own->GetChild(i)->sceneObject();
    if (!child->activeSelf()) child->SetActive(true);
  }
}

namespace {
engine::PerWorld<std::shared_ptr<TweenerItem>> tweenClipboard;
}

void ActionObject::ShowToast(const std::string& text) {
  UI::DialogManager::ShowToast(text);
}

void ActionObject::ShowInfo(const std::string& text) {
  UI::DialogManager::ShowAlert(
      text, "Information",
      UI::FontAwesomeSolidHelper::GetIcon(UI::FontAwesomeSolidEnum::INFO_CIRCLE));
}

// Keeps the item itself, not a copy, so changes made to it before ApplyTween are pasted too.
void ActionObject::CopyTween(const std::shared_ptr<TweenerItem>& newItem) {
  tweenClipboard.Get() = newItem;
}

void ActionObject::ApplyTween(ActionObject* target) {
  const std::shared_ptr<TweenerItem>& copied = tweenClipboard.Get();
  if (target == nullptr || !copied) return;
  // The target gets an item of its own, so replacing a value in it later leaves the copied one as
  // it was. Fields are taken over one by one: a field added to TweenerItem is pasted only if it is
  // added here.
  auto item = std::make_shared<TweenerItem>();
  item->Type = copied->Type;
  item->CurveType = copied->CurveType;
  item->target = copied->target;
  item->start = copied->start;
  item->end = copied->end;
  item->current = copied->current;
  item->name = copied->name;
  item->transitionTime = copied->transitionTime;
  item->delayTime = copied->delayTime;
  item->isForward = copied->isForward;
  item->revealed = copied->revealed;
  target->tweenList.push_back(item);
}

void ActionObject::AddTween(const std::shared_ptr<TweenerItem>& newItem) {
  if (newItem) tweenList.push_back(newItem);
}

void ActionObject::RemoveTween(const std::shared_ptr<TweenerItem>& tween) {
  // Compares pointers, so another item with equal values stays in the list.
  std::erase(tweenList, tween);
}

}  // namespace Quorvanta::InteractionSystem
