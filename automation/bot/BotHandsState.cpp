/*
 * Works out what the bot should do next in the current guide step and holds what it has learned
 * about that step, one BotHandsStepData per world. CheckWorldState fills the data from the current
 * card, ManageStepState adds live facts about the top bar, notifications and tweens, and
 * ChooseStepState turns them into a StepState without side effects. ManageStepState returns its
 * choice and does not store it in stepState, which it reads as the previous state.
 * ResetStepStateVars has to run between steps, because it restores probe colliders and hands the
 * old inspection target on for the next teleport decision.
 */
#include "automation/bot/BotHandsState.h"

#include <algorithm>
#include <typeinfo>

#include "automation/GuideStepNumber.h"
#include "automation/bot/BotHandsErrorLogger.h"
#include "automation/bot/CameraCopier.h"
#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/PerWorld.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Find.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/controls/Toggle.h"
#include "guides/ProcedureGuideTopBar.h"
#include "guides/ProcedureGuideWindowData.h"
#include "guides/procedure/GuideCardElementData.h"
#include "guides/procedure/ProcedureGuideModel.h"
#include "instruments/MeasurementAction.h"
#include "instruments/MeasurementGroupAction.h"
#include "instruments/Probe.h"
#include "instruments/ProbeTool.h"
#include "instruments/ToolManager.h"
#include "interaction/ActionObject.h"
#include "interaction/ActionObjectController.h"
#include "interaction/OutlineManager.h"
#include "interaction/TweenerItem.h"
#include "navigation/inspection/InspectionController.h"
#include "navigation/inspection/InspectionTarget.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/bar/ResourceBarButtonView.h"
#include "resource_ui/elements/ActionObjectPropertyData.h"
#include "resource_ui/elements/InspectionTargetPropertyData.h"
#include "resource_ui/elements/ToolPropertyData.h"
#include "resource_ui/notifications/ResourceNotificationWindowData.h"
#include "resource_ui/notifications/ResourceNotificationWindowView.h"
#include "resource_ui/notifications/ResourceUINotificationsController.h"

namespace Quorvanta::BotHands {

QV_REGISTER_TYPES(BotHandsState) {
  engine::RegisterClass<BotHandsState>("Quorvanta.BotHands.BotHandsState", kSystemModule, registry);
}

namespace {
using InteractionSystem::ActionObject;
using UI::ResourceUI::GuideCardElementData;
using UI::ResourceUI::ProcedureGuideWindowData;

engine::PerWorld<BotHandsStepData> stepData;

bool Interactable(const engine::Selectable* control) {
  return control != nullptr && control->sceneObject()->activeInHierarchy() &&
         control->interactable();
}

// Yields null when the card, its goal list or the first entry is missing; FirstGoalId and
// FirstGoalExpectedState turn that into an empty string. Goals after the first are not looked at.
std::shared_ptr<UI::ResourceUI::ActionObjectPropertyData::Goal> FirstGoal() {
  auto card = BotHandsState::currentCard();
  auto goals = card ? card->actionObject() : nullptr;
  if (!goals || !goals->actionObjects || goals->actionObjects->empty()) return nullptr;
  return goals->actionObjects->front();
}
}  // namespace

BotHandsStepData& BotHandsState::s() {
  return stepData.Get();
}

void BotHandsState::ResetAll() {
  stepData.Renew();
}

// A current card of another type fails the cast and gives null, so callers treat it like having no
// card.
std::shared_ptr<GuideCardElementData> BotHandsState::currentCard() {
  return std::dynamic_pointer_cast<GuideCardElementData>(
      UI::ResourceUI::ProcedureGuideModel::Get().currentCard());
}

bool BotHandsState::IsPGPresent() {
  auto& bar = ProcedureGuideWindowData::topBar();
  return bar && bar->sceneObject()->activeInHierarchy() && currentCard() != nullptr;
}

int32_t BotHandsState::currStep() {
  return IsPGPresent() ? Automation::CurrentGuideStepNumber() : 0;
}

std::string BotHandsState::currPGText() {
  auto card = IsPGPresent() ? currentCard() : nullptr;
  auto question = card ? card->question() : nullptr;
  return question ? question->data.value_or("") : std::string();
}

// With two childrenIDs, 0 and 1 are returned as they are, while 2 becomes -1, which IsPGUnlocked
// handles as a card without a correct answer.
int32_t BotHandsState::CorrectAnswerIndex() {
  auto card = currentCard();
  if (!card) return -1;
  const int32_t index = card->correctAnswerIndex();
  // An index beyond the card's answers counts as no correct answer.
  if (index < 0 || index >= static_cast<int32_t>(card->childrenIDs.size())) return -1;
  return index;
}

// Having no card at all also counts as the final step.
bool BotHandsState::IsFinalPGStep() {
  auto card = currentCard();
  return card == nullptr || card->childrenIDs.empty();
}

// Tests just the control that would give the correct answer. Without a correct index that is
// button 1; otherwise an active dropdown decides, and failing that index 0 means button 1 and a
// higher index button 2.
bool BotHandsState::IsPGUnlocked() {
  auto& bar = ProcedureGuideWindowData::topBar();
  auto card = currentCard();
  if (!bar || !card || !bar->buttonsLoaded) return false;
  const int32_t index = CorrectAnswerIndex();
  if (index < 0) return Interactable(bar->answerButton1());
  auto* dropdown = bar->answerDropdown();
  if (dropdown != nullptr && dropdown->sceneObject()->activeInHierarchy())
    return dropdown->interactable();
  return Interactable(index == 0 ? bar->answerButton1() : bar->answerButton2());
}

namespace {
UI::ResourceUI::ResourceUINotificationsController* Notifications() {
  auto all = engine::FindObjectsOfType<UI::ResourceUI::ResourceUINotificationsController>(true);
  return all.empty() ? nullptr : all.front();
}
bool Visible(const UI::ResourceUI::ResourceNotificationWindowData& notification) {
  const auto* view = notification.notificationView();
  return view != nullptr && view->isVisible && view->sceneObject()->activeInHierarchy();
}
}  // namespace

// A visible window without buttons does not count, so it cannot hold the state machine in
// AdvanceNotiWindow.
bool BotHandsState::IsNotificationWindowsActive() {
  auto* controller = Notifications();
  if (controller == nullptr) return false;
  for (const auto& notification : controller->notifications) {
    if (notification && Visible(*notification) &&
        !notification->notificationView()->buttons.empty())
      return true;
  }
  return false;
}

// A window belonging to the current action object comes first, matched by id alone without the
// visibility or button tests. Only when there is none does the first visible window win.
std::shared_ptr<UI::ResourceUI::ResourceNotificationWindowData>
BotHandsState::GetActiveNotificationWindow() {
  auto* controller = Notifications();
  if (controller == nullptr) return nullptr;
  if (ActionObject* ao = s().currAO.get()) {
    for (const auto& notification : controller->notifications) {
      if (notification && notification->actionObjectID() == ao->id) return notification;
    }
  }
  for (const auto& notification : controller->notifications) {
    if (notification && Visible(*notification)) return notification;
  }
  return nullptr;
}

// Covers action objects on child objects too, since a goal may move its parts. A listed tween
// counts only while the manager reports its id as running.
bool BotHandsState::AreActiveTweensOnAO() {
  ActionObject* ao = s().currAO.get();
  if (ao == nullptr) return false;
  for (ActionObject* each : ao->sceneObject()->GetComponentsInChildren<ActionObject>(true)) {
    for (const auto& tween : each->tweenList) {
      if (tween && engine::TweenManager::Instance().IsTweening(tween->id)) return true;
    }
  }
  return false;
}

std::string BotHandsState::FirstGoalId() {
  auto goal = FirstGoal();
  return goal ? goal->actionID : std::string();
}

std::string BotHandsState::FirstGoalExpectedState() {
  auto goal = FirstGoal();
  return goal ? goal->expectedStateName.value_or("") : std::string();
}

// The order of the rules matters, as later ones rely on earlier ones having failed. With a locked
// card, a running tween and 1.2 s of transition, a previous AOTransition gives
// AdditionalActionCheck, and the next pass gives AOTransition again. If the tween has stopped by
// that next pass and the card is not settling, the result is ActionStart instead.
StepState BotHandsState::ChooseStepState(const StepFacts& f) {
  if (!f.isWorldStateChecked) return StepState::StepStart;
  if (!f.tpFinished) return StepState::TPWait;
  if (f.notificationActive) return StepState::AdvanceNotiWindow;
  // Excluding AOTransition keeps an action that is under way from being started again, and
  // pgSettling keeps the bot from acting on a card that is about to unlock.
  if (!f.pgUnlocked && f.stepState != StepState::AOTransition && !f.tweensOnAO && !f.pgSettling)
    return StepState::ActionStart;
  if (f.pgUnlocked && !f.tweensOnAO) return StepState::AdvancePG;
  if (f.currTransTime >= 1.0f && f.stepState != StepState::AdditionalActionCheck)
    return StepState::AdditionalActionCheck;
  return StepState::AOTransition;
}

StepState BotHandsState::ManageStepState() {
  BotHandsStepData& d = s();
  StepFacts facts;
  facts.isWorldStateChecked = d.isWorldStateChecked;
  facts.tpFinished = d.tpFinished;
  facts.stepState = d.stepState;
  facts.currTransTime = d.currTransTime;
  // Until both flags are set, ChooseStepState returns at one of its first two rules, so the scene
  // searches are skipped and the default facts go unread.
  if (d.isWorldStateChecked && d.tpFinished) {
    facts.notificationActive = IsNotificationWindowsActive();
    facts.pgUnlocked = IsPGUnlocked();
    facts.tweensOnAO = AreActiveTweensOnAO();
    auto card = currentCard();
    facts.pgSettling = !facts.pgUnlocked && card != nullptr && card->buttonsEnabled;
  }
  return ChooseStepState(facts);
}

// Adds one frame's time per call, so it must run once a frame for the limit to mean seconds. At
// 59.99 s a frame of 0.02 s gives 60.01 and ends the run. The action object may be gone by then,
// which leaves its name and state empty in the log.
void BotHandsState::ManageStepTransition() {
  BotHandsStepData& d = s();
  d.currTransTime += engine::Time::deltaTime();
  if (d.currTransTime < TRANSITION_TIMEOUT) return;
  ActionObject* ao = d.currAO.get();
  const std::string name = ao ? ao->sceneObject()->name() : std::string();
  const std::string state = ao ? ao->CurrentStateName : std::string();
  BotHandsErrorLogger::LogBuggedStep("Time out in AO state transition on SceneObject: " + name +
                                         ". State At Timeout: " + state +
                                         " State Expected: " + d.expectedAOState,
                                     d.cc.get(), nullptr);
  engine::Application::Quit(kExitTransitionTimeout);
}

// Setting the flag first means StepStart is chosen once per step, until ResetStepStateVars clears
// it.
void BotHandsState::CheckWorldState() {
  BotHandsStepData& d = s();
  d.isWorldStateChecked = true;
  auto card = currentCard();
  if (card && card->actionObject()) {
    const std::string id = FirstGoalId();
    if (!id.empty()) d.currAO = InteractionSystem::ActionObjectController::FindActionByID(id);
  }
  // For a group measurement, probes already sitting on one of its actions are done. Their names go
  // into the two lists in step, so equal positions belong together, and their colliders go off so
  // that IsUnattachedProbe rejects them.
  if (auto* group = dynamic_cast<Instruments::MeasurementGroupAction*>(d.currAO.get())) {
    for (const auto& probeRef : d.probesInScene) {
      Instruments::Probe* probe = probeRef.get();
      if (probe == nullptr || !probe->isAttached()) continue;
      for (const auto& child : group->_measurementActions) {
        Instruments::MeasurementAction* ma = child.get();
        if (ma == nullptr || ma->probeAttached.get() != probe) continue;
        d.attachedMANames.push_back(ma->sceneObject()->name());
        d.probeNamesAttached.push_back(probe->sceneObject()->name());
        DisableAndSaveProbeColliders(probe->sceneObject());
      }
    }
  }
  if (auto target = card ? card->inspectionTargetPropertyData() : nullptr) {
    if (auto* inspection = ViewHandling::InspectionController::Instance()) {
      for (const auto& each : inspection->targets) {
        // The loop runs on after a match, so the last target with this location name is taken.
        if (each && each->LocationName == target->key) d.currIT = each.get();
      }
    }
  }
  // A card without a known target keeps the view where it is. Carrying prevIT over means that a
  // later card naming the same target needs no teleport either.
  if (!d.currIT) {
    d.currIT = d.prevIT;
    d.tpTimeIT = 0.0f;
    d.tpFinished = true;
  } else if (d.currIT.get() != d.prevIT.get()) {
    // A new target leaves tpFinished false, which keeps ManageStepState at TPWait until the flag
    // is set.
    d.tpTimeIT = d.currIT->TransitionTime;
    d.tpFinished = false;
  } else {
    d.tpTimeIT = 0.0f;
    d.tpFinished = true;
  }
}

void BotHandsState::CheckUI() {
  auto* loader = UI::ResourceUI::UIRootLoader::Instance();
  if (loader == nullptr) return;
  using UI::ResourceUI::ResourceBarButtonView;
  for (ResourceBarButtonView* button : loader->GetResourceElementsOfType<ResourceBarButtonView>()) {
    if (engine::Toggle* toggle = button->toggleControl()) toggle->isOn(false);
  }
}

// Clears only what belongs to one step: stepState, finalStepComplete, probesInScene, cc and
// attemptedClicks carry over.
void BotHandsState::ResetStepStateVars() {
  BotHandsStepData& d = s();
  d.currTransTime = 0.0f;
  d.stepInteractionComplete = false;
  d.expectedAOState.clear();
  d.currAO = nullptr;
  ReEnableProbeColliders();
  d.probeNamesAttached.clear();
  d.attachedMANames.clear();
  d.isWorldStateChecked = false;
  d.tpTimeIT = 0.0f;
  // Must come before currIT is cleared. A second reset without CheckWorldState in between would
  // leave prevIT null, and the next target would then count as a new teleport.
  d.prevIT = d.currIT;
  d.currIT = nullptr;
  d.tpFinished = false;
}

void BotHandsState::DisableAndSaveProbeColliders(engine::SceneObject* probeObject) {
  if (probeObject == nullptr) return;
  for (engine::Collider* collider : probeObject->GetComponents<engine::Collider>()) {
    // Saving only colliders that were on keeps ReEnableProbeColliders from switching on ones that
    // were already off, and makes a repeated call for the same probe add nothing.
    if (!collider->enabled()) continue;
    collider->enabled(false);
    s().collidersToReEnable.emplace_back(collider);
  }
}

void BotHandsState::ReEnableProbeColliders() {
  for (const auto& collider : s().collidersToReEnable) {
    if (collider) collider->enabled(true);
  }
  s().collidersToReEnable.clear();
}

namespace {
bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

bool BotHandsState::IsUnattachedProbe(engine::SceneObject* outlined) {
  auto* probe = outlined ? outlined->GetComponent<Instruments::Probe>() : nullptr;
  if (probe == nullptr) return false;
  bool enabledCollider = false;
  for (engine::Collider* collider : outlined->GetComponents<engine::Collider>())
    enabledCollider = enabledCollider || collider->enabled();
  if (!enabledCollider) return false;
  // An attached probe still qualifies when its name is not among those found on the current group,
  // as it may sit on another measurement and be free to move. The match is by object name, so
  // probes sharing a name are not told apart.
  return !probe->isAttached() || !Contains(s().probeNamesAttached, outlined->name());
}

bool BotHandsState::IsProbeType(engine::SceneObject* outlined) {
  if (!IsUnattachedProbe(outlined)) return false;
  auto* group = dynamic_cast<Instruments::MeasurementGroupAction*>(s().currAO.get());
  if (group == nullptr) return false;
  // The probe needs no null check here, because IsUnattachedProbe has already returned false for
  // an object without one.
  const auto& allowed = outlined->GetComponent<Instruments::Probe>()->allowedMeasurementTypes;
  return std::find(allowed.begin(), allowed.end(), group->measurementType) != allowed.end();
}

bool BotHandsState::IsClickableAO(engine::SceneObject* outlined) {
  if (outlined == nullptr) return false;
  auto* outline = outlined->GetComponent<InteractionSystem::Outline2>();
  if (outline == nullptr || !outline->enabled()) return false;
  // Probes and measurement objects are left to IsProbeType, even when they carry a highlighted
  // action.
  if (outlined->GetComponent<Instruments::Probe>() != nullptr ||
      outlined->GetComponent<Instruments::MeasurementGroupAction>() != nullptr ||
      outlined->GetComponent<Instruments::MeasurementAction>() != nullptr)
    return false;
  const std::string goal = FirstGoalId();
  for (ActionObject* ao : outlined->GetComponents<ActionObject>()) {
    if (ao->isHighlightAction && ao->id == goal) return true;
  }
  return false;
}

// Outlined objects go first, and the active tool is the fallback only for a card with tool data.
// For a probe tool with P1 and P2, P2 is chosen when P1 is already attached.
engine::SceneObject* BotHandsState::FindSceneObjectToInteractWith() {
  for (InteractionSystem::Outline2* outline :
       engine::FindObjectsOfType<InteractionSystem::Outline2>()) {
    engine::SceneObject* object = outline->sceneObject();
    if (IsClickableAO(object) || IsProbeType(object)) return object;
  }
  auto card = currentCard();
  if (!card || !card->toolPropertyData()) return nullptr;
  Instruments::Tool* tool = Instruments::ToolManager::ActiveTool();
  if (tool == nullptr) return nullptr;
  if (auto* probeTool = dynamic_cast<Instruments::ProbeTool*>(tool)) {
    const std::vector<Instruments::Probe*> probes = probeTool->allProbes();
    for (Instruments::Probe* probe : probes) {
      if (probe && !Contains(s().probeNamesAttached, probe->sceneObject()->name()))
        return probe->sceneObject();
    }
    // With every probe name already taken, the first probe is offered again rather than the tool.
    if (!probes.empty() && probes.front()) return probes.front()->sceneObject();
  }
  return tool->sceneObject();
}

}  // namespace Quorvanta::BotHands
