/*
 * Keeps per-world lists of steps and bounds, switches steps on, and scores the learner in an
 * assessment. Start queues the wiring as loading work; SetAssessmentParameter then scans the
 * scenes, obtains the target text and passes it to Wire, which picks the single or the list form.
 * Wiring attaches listeners and group links, and reported actions arrive in
 * AssessmentActionComplete, which updates the score and the attempts list. Results leave as JSON
 * through UpdateAttempt. The scan has to come before the wiring, because the wiring looks ids up
 * in the scanned list.
 */
#include "interaction/ActionObjectController.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "core/ActivityContext.h"
#include "core/ScenarioStages.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Strings.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/PerWorld.h"
#include "engine/scene/SceneManager.h"
#include "interaction/ActionBounds.h"
#include "interaction/ActionObject.h"
#include "interaction/GroupAction.h"
#include "interaction/InteractionState.h"
#include "platform/Attempt.h"
#include "platform/LearningResource.h"
#include "platform/LearningResourceExtensions.h"

namespace Quorvanta::InteractionSystem {

namespace {
engine::PerWorld<std::vector<engine::Ref<ActionBounds>>> bounds;
engine::PerWorld<std::vector<engine::Ref<ActionObject>>> actions;

// Walks depth first and takes an object's own steps before those of its children, which gives the
// list its scene order. Nothing here tests whether an object is active.
void Collect(engine::SceneObject& object, std::vector<engine::Ref<ActionObject>>& out) {
  for (ActionObject* action : object.GetComponents<ActionObject>())
    out.emplace_back(action);
  engine::Transform* transform = object.transform();
  for (int32_t i = 0; i < transform->childCount(); ++i)
    Collect(*transform->GetChild(i)->sceneObject(), out);
}

// Keeps empty fields and does not trim: "a,,b" gives "a", "" and "b". Even an empty text gives one
// field, so callers may use the first and last field without a check.
std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> fields;
  std::string::size_type begin = 0;
  while (true) {
    const auto comma = text.find(',', begin);
    // For the last field comma is npos, and the oversized count makes substr run to the end of the
    // text.
    fields.push_back(text.substr(begin, comma - begin));
    if (comma == std::string::npos) return fields;
    begin = comma + 1;
  }
}

// A null step gives the empty name, kept in a static so that the returned reference stays valid
// after the call.
const std::string& ObjectName(const ActionObject* action) {
  static const std::string none;
  return action != nullptr && action->sceneObject() != nullptr ? action->sceneObject()->name()
                                                               : none;
}

// The step must not be null here; a step that has no current state gives an empty string.
std::string CurrentStateName(const ActionObject* action) {
  return action->_currentState ? action->_currentState->Name : std::string();
}

bool InAssessmentLevel() {
  const auto& resource = ActivityContext::currentLearningResource();
  return resource && resource->level_mode == "assessment";
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  // The sizes are compared first because this form of std::equal reads as many characters from b
  // as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter: tolower has undefined behaviour for negative char values, which
           // non-ASCII bytes can be.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

std::vector<engine::Ref<ActionObject>>& ActionObjectController::actionObjects() {
  return actions.Get();
}

// Builds the new list aside and then replaces the old one, so iterators and element references
// taken from actionObjects() before a scan must not be used after it.
void ActionObjectController::FindAllActionObjects() {
  std::vector<engine::Ref<ActionObject>> found;
  for (int32_t i = 0; i < engine::SceneManager::sceneCount(); ++i) {
    for (engine::SceneObject* root : engine::SceneManager::GetSceneAt(i).GetRootObjects())
      Collect(*root, found);
  }
  actions.Get() = std::move(found);
}

ActionObject* ActionObjectController::FindActionByID(const std::string& id) {
  for (const auto& action : actions.Get()) {
    // When several ids differ only in case, the earliest in scene order wins.
    if (action && SameIgnoringCase(action->id, id)) return action.get();
  }
  return nullptr;
}

ActionObject* ActionObjectController::GetActionObjectById(const std::string& id) {
  const auto exact = [&id]() -> ActionObject* {
    for (const auto& action : actions.Get()) {
      if (action && action->id == id) return action.get();
    }
    return nullptr;
  };
  if (ActionObject* found = exact()) return found;
  // The list may date from before the step existed, hence the second look after a scan. An id that
  // does not exist costs a full scan on every call.
  FindAllActionObjects();
  return exact();
}

std::vector<Interaction*> ActionObjectController::FindActionBySearchID(const std::string& id) {
  const std::string wanted = engine::Strings::ToLowerAscii(id);
  std::vector<Interaction*> found;
  for (int32_t i = 0; i < engine::SceneManager::sceneCount(); ++i) {
    for (engine::SceneObject* root : engine::SceneManager::GetSceneAt(i).GetRootObjects()) {
      for (Interaction* interaction : root->GetComponentsInChildren<Interaction>(false)) {
        // Interactions without an id are left out, so an empty search text returns just those that
        // have one.
        if (!interaction->id.empty() &&
            engine::Strings::ToLowerAscii(interaction->id).find(wanted) != std::string::npos)
          found.push_back(interaction);
      }
    }
  }
  // Ids that differ only in case are ordered by their exact spelling, "Door" before "door";
  // identical ids keep their scene order.
  std::stable_sort(found.begin(), found.end(), [](const Interaction* a, const Interaction* b) {
    const std::string la = engine::Strings::ToLowerAscii(a->id);
    const std::string lb = engine::Strings::ToLowerAscii(b->id);
    return la != lb ? la < lb : a->id < b->id;
  });
  return found;
}

std::unique_ptr<std::vector<ActionBounds*>> ActionObjectController::FindActionBoundByID(
    int32_t ID, engine::Transform* internalTransform) {
  const auto& registered = bounds.Get();
  // Null means that nothing is registered at all, while an empty vector means that no registered
  // bounds matched. Callers must handle both.
  if (registered.empty()) return nullptr;
  const ActionBounds* own =
      internalTransform != nullptr
          ? internalTransform->sceneObject()->GetComponentInChildren<ActionBounds>(true)
          : nullptr;
  auto found = std::make_unique<std::vector<ActionBounds*>>();
  for (const auto& entry : registered) {
    ActionBounds* candidate = entry.get();
    if (candidate != nullptr && candidate->boundsId == ID && candidate->isExternal &&
        candidate != own)
      found->push_back(candidate);
  }
  return found;
}

ActionObject* ActionObjectController::SetupAction(ActionObject* aObject, int32_t componentId) {
  if (aObject == nullptr) return nullptr;
  // An index of -1 leaves the object's other steps as they are and sets up the step that was
  // passed in.
  if (componentId != -1) {
    const std::vector<ActionObject*> steps = aObject->sceneObject()->GetComponents<ActionObject>();
    // With three steps and index 1, only the second stays enabled and becomes the result. With
    // index 5 all three are disabled, and the step passed in is enabled again below.
    for (std::size_t i = 0; i < steps.size(); ++i)
      steps[i]->enabled(static_cast<int32_t>(i) == componentId);
    if (componentId >= 0 && static_cast<std::size_t>(componentId) < steps.size())
      aObject = steps[static_cast<std::size_t>(componentId)];
  }
  aObject->enabled(true);
  aObject->state(ActionState::Active);
  aObject->activeAction(true);
  aObject->isFinished = false;
  engine::SceneObject* object = aObject->sceneObject();
  if (!object->activeInHierarchy()) object->SetActive(true);
  if (auto* collider = object->GetComponent<engine::Collider>()) collider->enabled(true);
  return aObject;
}

void ActionObjectController::AddActionObjects(const std::vector<ActionObject*>& array) {
  ActionObjectController* controller = Instance();
  // A list is accepted only while the current one is empty, so later calls change nothing until it
  // has been cleared.
  if (controller == nullptr || array.empty() || !controller->currentActionObjects.empty()) return;
  controller->currentActionObjects.assign(array.begin(), array.end());
}

void ActionObjectController::InitializeActionObject(ActionObject* aObj) {
  if (aObj == nullptr) return;
  // The sibling steps are switched off before Initialize runs, so the chosen step starts as the
  // only active one on its object.
  for (ActionObject* other : aObj->sceneObject()->GetComponents<ActionObject>()) {
    if (other == aObj) continue;
    other->activeAction(false);
    other->enabled(false);
  }
  aObj->Initialize();
}

void ActionObjectController::InitializeActionObject(ActionObject* aObj,
                                                    const std::string& stateName) {
  if (aObj == nullptr) return;
  // Initialize runs before the listeners are added, so a state entered during it is not reported
  // through them.
  InitializeActionObject(aObj);
  // The callbacks hold a Ref and test it, since a state can be entered after the step is gone.
  const engine::Ref<ActionObject> step(aObj);
  for (const auto& state : aObj->states) {
    if (state && state->Name == stateName) {
      state->StateEntry.AddListener([step] {
        if (step) step->ReportState(true);
      });
    }
  }
  if (auto* group = dynamic_cast<GroupAction*>(aObj)) InitializeChildActions(group, stateName);
}

void ActionObjectController::InitializeActionObjectById(const std::string& id) {
  InitializeActionObject(GetActionObjectById(id));
}

void ActionObjectController::InitializeActionObjectById(const std::string& id,
                                                        const std::string& stateName) {
  InitializeActionObject(GetActionObjectById(id), stateName);
}

// Both the child flag and the parent are set because ReportState sends a child's state to its
// group and any other step's state to the event bus.
void ActionObjectController::InitializeChildActions(GroupAction* group,
                                                    const std::string& stateName) {
  if (group == nullptr) return;
  for (const auto& child : group->ChildActions) {
    if (!child) continue;
    child->isChildAction = true;
    child->governingParent = group;
    const engine::Ref<ActionObject> step(child.get());
    for (const auto& state : child->states) {
      if (state && state->Name == stateName) {
        state->StateEntry.AddListener([step] {
          if (step) step->ReportState(true);
        });
      }
    }
  }
}

// Outside assessment mode nothing is queued. The callback goes through a Ref, as the controller
// may be gone by the time the loading work runs.
void ActionObjectController::Start() {
  if (!ActivityContext::isAssessmentMode()) return;
  const engine::Ref<ActionObjectController> self(this);
  ScenarioStages::AddLoadingObject(Json::LoadingBucket::Bucket::SP, engine::Delegate<>([self] {
                                     if (self) self->FindAssessmentParameter();
                                   }),
                                   {}, 1.0f);
}

void ActionObjectController::FindAssessmentParameter() {
  // The null attempt sends results to the learning resource, and the empty id makes the scenario
  // parameter the source of the target.
  SetAssessmentParameter(nullptr, "");
}

void ActionObjectController::SetAssessmentParameter(
    std::shared_ptr<WebPlatform::Attempt> useAttempt, const std::string& assessmentActionID) {
  // Must come first: the wiring uses FindActionByID, which does not rescan.
  FindAllActionObjects();
  currentAttempt = std::move(useAttempt);
  if (!assessmentActionID.empty()) {
    Wire(assessmentActionID);
    return;
  }
  const auto resource = ActivityContext::currentLearningResource();
  if (!resource) return;
  const engine::Ref<ActionObjectController> self(this);
  // The value is delivered through a callback, so callers should not count on the wiring being
  // finished when this method returns.
  WebPlatform::LearningResourceExtensions::GetScenarioParameterValue(
      resource, "assessment_action_id", engine::Delegate<std::string>([self](std::string value) {
        if (self) self->Wire(value);
      }));
}

// The prefix is case-sensitive. "ARRAY:door,Open" reaches WireArray as "door,Open", "door,Open"
// goes to WireSingle whole, and an empty value wires nothing.
void ActionObjectController::Wire(const std::string& value) {
  static const std::string kArray = "ARRAY:";
  if (value.empty()) return;
  if (value.starts_with(kArray)) {
    WireArray(value.substr(kArray.size()));
  } else {
    WireSingle(value);
  }
}

void ActionObjectController::WireArray(const std::string& list) {
  multipleActionAssessment = true;
  correctAssessmentStates.clear();
  const std::vector<std::string> fields = SplitAtCommas(list);
  if (fields.size() % 2 != 0)
    engine::Log::Warning("The assessment list ends with the id \"" + fields.back() +
                             "\" without a state; it is ignored",
                         this);
  // Takes whole pairs only: for "door,Open,lamp" the loop runs once, for door and Open, and the
  // leftover id is dropped.
  for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
    ActionObject* object = FindActionByID(fields[i]);
    if (auto* group = dynamic_cast<GroupAction*>(object))
      InitializeChildActions(group, fields[i + 1]);
    // The pair is stored even when the id matched no step; UpdateAttemptWithAssessmentStates
    // passes over such entries.
    correctAssessmentStates.push_back({object, fields[i + 1]});
  }
  // Reports the starting position before the learner has done anything, with pairs not yet reached
  // listed as undecided.
  UpdateAttemptWithAssessmentStates();
  if (ActivityContext::isAssessmentMode()) isAssessment = true;
}

void ActionObjectController::WireSingle(const std::string& value) {
  const std::vector<std::string> fields = SplitAtCommas(value);
  assessmentId = fields[0];
  ActionObject* target = FindActionByID(assessmentId);
  if (target == nullptr) {
    engine::Log::Warning("The assessment names no action object \"" + assessmentId + "\"", this);
    return;
  }
  const engine::Ref<ActionObjectController> self(this);
  // The callback keeps the id and looks the step up when the event fires, so it holds no pointer
  // to the step and does not depend on later changes to assessmentId.
  const std::string targetId = assessmentId;
  const auto credit = [self, targetId] {
    if (self) self->AssessmentActionComplete(FindActionByID(targetId));
  };
  // "door,Open" is credited when Open is entered, "door" alone when the step finishes. Fields
  // after the second are ignored.
  if (fields.size() >= 2) {
    const std::shared_ptr<InteractionState> state = target->GetStateByName(fields[1]);
    if (!state) {
      engine::Log::Warning(
          "The assessment target \"" + assessmentId + "\" has no state \"" + fields[1] + "\"",
          this);
      return;
    }
    assessmentStateName = fields[1];
    if (auto* group = dynamic_cast<GroupAction*>(target))
      InitializeChildActions(group, assessmentStateName);
    state->StateEntry.AddListener(credit);
  } else {
    // Without a state name the children are only tied to their group; the credit comes from the
    // finish of the group itself.
    if (auto* group = dynamic_cast<GroupAction*>(target)) {
      for (const auto& child : group->ChildActions) {
        if (!child) continue;
        child->isChildAction = true;
        child->governingParent = group;
      }
    }
    target->OnFinishActions.AddListener(credit);
  }
  if (!ActivityContext::isAssessmentMode()) return;
  isAssessment = true;
  // The target is listed from the start with an undecided status, which SetAttemptToTrue later
  // changes by object name.
  attempts.push_back({ObjectName(target), assessmentStateName, std::nullopt});
  // Reports zero for now, although assessmentScore already holds its starting value of 0.66; that
  // value first shows in the report after a scored action.
  UpdateAttempt(0.0f, 0.0f, BuildAttempts());
  PopulateReplaceStateCallbacks();
}

// Relies on a fresh scan and on assessmentId being set, so WireSingle calls it last. Steps that
// have no "Replace" state get no listener.
void ActionObjectController::PopulateReplaceStateCallbacks() {
  const engine::Ref<ActionObjectController> self(this);
  for (const auto& action : actionObjects()) {
    if (!action || action->id == assessmentId) continue;
    const std::shared_ptr<InteractionState> replace = action->GetStateByName("Replace");
    if (!replace) continue;
    const engine::Ref<ActionObject> step(action.get());
    replace->StateEntry.AddListener([self, step] {
      if (self && step) self->AssessmentActionComplete(step.get());
    });
  }
}

// In the single form the score starts at 0.66. The right action adds 0.33, giving 0.99; the first
// wrong one takes off 0.34, giving 0.32, or 0.65 once the target is also reached. Further mistakes
// are listed but cost nothing more.
void ActionObjectController::AssessmentActionComplete(ActionObject* aObj) {
  if (aObj == nullptr || !InAssessmentLevel()) return;
  if (multipleActionAssessment) {
    const AssessmentState reached{aObj, CurrentStateName(aObj)};
    const bool listed = std::find(correctAssessmentStates.begin(), correctAssessmentStates.end(),
                                  reached) != correctAssessmentStates.end();
    // A pair outside the wanted list is recorded once as incorrect, however often it is reported.
    if (!listed && std::find(incorrectAssessmentStates.begin(), incorrectAssessmentStates.end(),
                             reached) == incorrectAssessmentStates.end())
      incorrectAssessmentStates.push_back(reached);
    UpdateAttemptWithAssessmentStates();
    return;
  }
  if (aObj->id != assessmentId) {
    if (!ContainsAttempt(aObj)) attempts.push_back(CreateAttempt(aObj, false));
    if (!mistakeMade) {
      mistakeMade = true;
      assessmentScore += -0.34f;
    }
    UpdateAttempt(assessmentScore, assessmentScore, BuildAttempts());
    return;
  }
  // The credit is given once; reaching the target again must not add another 0.33.
  if (sceneFixed) return;
  // A target wired without a state name is credited by its finish.
  if (!assessmentStateName.empty() && CurrentStateName(aObj) != assessmentStateName) return;
  if (ContainsAttempt(aObj)) SetAttemptToTrue(aObj);
  assessmentScore += 0.33f;
  UpdateAttempt(assessmentScore, assessmentScore, BuildAttempts());
  sceneFixed = true;
}

// Rebuilds the answers from both lists each time. With two wanted pairs and one reached, the
// statuses are true and null and the score is 0; with both reached it is 1, unless an incorrect
// pair is recorded.
void ActionObjectController::UpdateAttemptWithAssessmentStates() {
  attempts.clear();
  bool ok = true;
  for (const AssessmentState& entry : correctAssessmentStates) {
    if (!entry.actionObject) continue;
    const std::shared_ptr<InteractionState> state =
        entry.actionObject->GetStateByName(entry.stateName);
    if (!state) continue;
    // Judged by the state the step is in now, so a step that leaves its wanted state loses its
    // credit, while a recorded incorrect pair keeps counting.
    const bool reached = CurrentStateName(entry.actionObject.get()) == entry.stateName;
    attempts.push_back({ObjectName(entry.actionObject.get()), state->feedback,
                        reached ? std::optional<bool>(true) : std::nullopt});
    if (!reached) ok = false;
  }
  for (const AssessmentState& entry : incorrectAssessmentStates) {
    if (!entry.actionObject) continue;
    const std::shared_ptr<InteractionState> state =
        entry.actionObject->GetStateByName(entry.stateName);
    if (!state) continue;
    attempts.push_back({ObjectName(entry.actionObject.get()), state->feedback, false});
    ok = false;
  }
  assessmentScore = ok ? 1.0f : 0.0f;
  UpdateAttempt(assessmentScore, assessmentScore, BuildAttempts());
}

std::string ActionObjectController::BuildAttempts() const {
  // The ordered variant writes the keys in the order they are set; the default json type would
  // sort them.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const AnswerAttempt& attempt : attempts) {
    nlohmann::ordered_json entry;
    entry["id"] = attempt.id;
    entry["answer"] = attempt.answer;
    // An undecided answer becomes JSON null, distinct from false for a wrong one.
    entry["answerStatus"] = attempt.answerStatus ? nlohmann::ordered_json(*attempt.answerStatus)
                                                 : nlohmann::ordered_json(nullptr);
    list.push_back(std::move(entry));
  }
  if (multipleActionAssessment) list.push_back({{"multipleActionAssessment", true}});
  return list.dump();
}

// Attempts are matched by scene object name and not by step id, so several steps on one object
// share an entry.
bool ActionObjectController::ContainsAttempt(const ActionObject* aObj) const {
  const std::string& name = ObjectName(aObj);
  return std::any_of(attempts.begin(), attempts.end(),
                     [&name](const AnswerAttempt& attempt) { return attempt.id == name; });
}

AnswerAttempt ActionObjectController::CreateAttempt(const ActionObject* aObj,
                                                    std::optional<bool> isCorrect) {
  // The answer is the state the step is in at this moment, so call this before the step moves on.
  return {ObjectName(aObj), CurrentStateName(aObj), isCorrect};
}

void ActionObjectController::SetAttemptToTrue(const ActionObject* aObj) {
  const std::string& name = ObjectName(aObj);
  for (AnswerAttempt& attempt : attempts) {
    if (attempt.id == name) attempt.answerStatus = true;
  }
}

void ActionObjectController::UpdateAttempt(float percent_complete, float score,
                                           const std::string& answers) {
  // A handed-in record takes the results alone; the learning resource is not updated as well. With
  // neither present the results are dropped.
  if (currentAttempt) {
    currentAttempt->percent_complete = percent_complete;
    currentAttempt->score = score;
    currentAttempt->answers = answers;
    return;
  }
  if (const auto& resource = ActivityContext::currentLearningResource())
    resource->UpdateAttempt(percent_complete, score, answers);
}

std::vector<engine::Ref<ActionBounds>>& ActionObjectController::existingActionbounds() {
  return bounds.Get();
}

}  // namespace Quorvanta::InteractionSystem
