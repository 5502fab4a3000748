/*
 * Runs several child steps as one step. Children come from the list already set, from ids, or from
 * active descendants; they are looked up at a loading stage and, if there are still none, in
 * Initialize. ChildActions may hold references that have gone null, so the methods that drive or
 * check children go through Present. Each call of ChildActionFinished checks all children again
 * and finishes the group once they agree.
 */
#include "interaction/GroupAction.h"

#include <algorithm>
#include <functional>

#include "core/ScenarioStages.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "interaction/ActionObjectController.h"

namespace Quorvanta::InteractionSystem {

// A copy takes the ids but starts with an empty ChildActions, so it looks its children up itself
// instead of holding the references of its source.
GroupAction::GroupAction(const GroupAction& other)
    : ActionObject(other), childActionIDs(other.childActionIDs) {}

void GroupAction::Start() {
  // The group joins only its own load stage, after the steps have loaded.
  ScenarioStages::AddLoadingObject(Json::LoadingBucket::Bucket::GroupAction,
                                   engine::Bind(this, &GroupAction::FindChildActions), {}, 1.0f);
}

std::vector<ActionObject*> GroupAction::Present() const {
  std::vector<ActionObject*> present;
  for (const auto& child : ChildActions) {
    if (child) present.push_back(child.get());
  }
  return present;
}

void GroupAction::AdoptDescendants(bool initialise) {
  std::function<void(engine::Transform*)> walk = [&](engine::Transform* t) {
    for (int32_t i = 0; i < t->childCount(); ++i) {
      engine::Transform* child = t->GetChild(i);
      // Skipping an inactive object also skips everything below it, which cannot be active in the
      // hierarchy either.
      if (!child->sceneObject()->activeInHierarchy()) continue;
      for (ActionObject* action : child->GetComponents<ActionObject>()) {
        // Called from Initialize, this leaves finished steps off the list altogether; the loading
        // stage lists them too.
        if (initialise && action->isFinished) continue;
        action->isChildAction = true;
        ChildActions.emplace_back(action);
        if (initialise) action->Initialize();
      }
      // The walk continues below an adopted step, so a step nested inside another becomes a direct
      // child of this group as well.
      walk(child);
    }
  };
  walk(transform());
}

void GroupAction::FindChildActions() {
  if (ChildActions.empty() && !childActionIDs.empty()) {
    for (const std::string& childId : childActionIDs) {
      ActionObject* found = ActionObjectController::FindActionByID(childId);
      if (found == nullptr) {
        ActionObjectController::FindAllActionObjects();
        found = ActionObjectController::FindActionByID(childId);
      }
      // An id still unknown after the rescan is skipped, and the group carries on with the
      // children it has.
      if (found == nullptr) continue;
      const bool listed = std::any_of(ChildActions.begin(), ChildActions.end(),
                                      [found](const auto& c) { return c.get() == found; });
      if (!listed) ChildActions.emplace_back(found);
    }
  }
  // A list whose entries are all null is emptied so that the next test falls back to the
  // descendants; one live entry is enough to keep it.
  if (Present().empty()) ChildActions.clear();
  if (ChildActions.empty()) AdoptDescendants(false);
}

void GroupAction::Initialize() {
  ActionObject::Initialize();
  if (ChildActions.empty()) {
    AdoptDescendants(true);
    return;
  }
  // Present returns a separate vector, so a child's Initialize can change ChildActions without
  // upsetting this loop.
  for (ActionObject* child : Present()) {
    if (child->isFinished) continue;
    child->isChildAction = true;
    child->governingParent = this;
    child->Initialize();
  }
}

void GroupAction::ResetAction(bool isRewind) {
  ActionObject::ResetAction(isRewind);
  for (ActionObject* child : Present()) {
    if (!child->isFinished) child->ResetAction(isRewind);
  }
}

void GroupAction::ToggleTrainer(bool trainerOn) {
  ActionObject::ToggleTrainer(trainerOn);
  for (ActionObject* child : Present())
    child->ToggleTrainer(trainerOn);
}

void GroupAction::ChildActionFinished(const std::string& stateName) {
  if (stateName.empty()) {
    if (CheckChildrenFinished()) OnFinish();
    return;
  }
  if (CheckChildrenFinished(stateName)) {
    TransitionToState(stateName);
    OnFinish();
  }
}

bool GroupAction::CheckChildrenFinished() const {
  // True when there are no children, so such a group finishes on the first report without a state
  // name.
  for (ActionObject* child : Present()) {
    if (!child->isFinished) return false;
  }
  return true;
}

bool GroupAction::CheckChildrenFinished(const std::string& stateName) const {
  for (ActionObject* child : Present()) {
    // Only the current state counts: a child that reached the named state and has since left it
    // holds the group back.
    if (!child->_currentState || child->_currentState->Name != stateName) return false;
  }
  return true;
}

void GroupAction::StateChange(ActionState value) {
  if (value != ActionState::Inactive && value != ActionState::Active) return;
  for (ActionObject* child : Present()) {
    child->state(value);
    child->activeAction(value == ActionState::Active);
  }
}

}  // namespace Quorvanta::InteractionSystem
