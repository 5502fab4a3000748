// Operations of the add-on property kinds that act on the simulation.
#include <algorithm>

#include "core/EventManager.h"
#include "engine/core/Delegate.h"
#include "engine/scene/Find.h"
#include "engine/ui/controls/Toggle.h"
#include "interaction/ActionObject.h"
#include "interaction/ActionObjectController.h"
#include "interaction/InteractionState.h"
#include "navigation/inspection/InspectionController.h"
#include "navigation/inspection/InspectionTarget.h"
#include "navigation/inspection/InspectorController.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/bar/ResourceBarButtonView.h"
#include "resource_ui/bar/TeleporterMenu.h"
#include "resource_ui/elements/ActionObjectPropertyData.h"
#include "resource_ui/elements/InspectionTargetPropertyData.h"
#include "resource_ui/elements/InteractionHelperPropertyData.h"
#include "resource_ui/elements/ResourceWindowTogglePropertyData.h"
#include "resource_ui/elements/ToolPropertyData.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "ui/TourService.h"

namespace Quorvanta::UI::ResourceUI {

using InteractionSystem::ActionObject;
using InteractionSystem::ActionObjectController;

// A teleporter menu in the scene takes precedence and gets the key as it is. Without one, the
// inspector is driven by position, so the key must first be turned into an index of its list.
void InspectionTargetPropertyData::TeleportTo() const {
  if (engine::FindObjectOfType<ViewHandling::TeleporterMenu>() != nullptr) {
    ViewHandling::TeleporterMenu::TeleportTo(key);
    return;
  }
  auto* inspector = ViewHandling::InspectorController::Instance();
  if (inspector == nullptr) return;
  // The first target with the name wins when several share it. The index stays -1 when none
  // matches, and that value is passed on too.
  int index = -1;
  const auto& targets = inspector->InspectorObjectList;
  for (size_t i = 0; i < targets.size(); ++i) {
    if (targets[i] && targets[i]->LocationName == key) {
      index = static_cast<int>(i);
      break;
    }
  }
  inspector->SetInspectorObject(index);
}

// Without an inspector the answer is false, and the camera is not asked.
bool InspectionTargetPropertyData::Exists() const {
  auto* inspector = ViewHandling::InspectorController::Instance();
  if (inspector == nullptr) return false;
  const auto named = [this](const engine::Ref<ViewHandling::InspectionTarget>& target) {
    return target && target->LocationName == key;
  };
  const auto& listed = inspector->InspectorObjectList;
  // A list with entries settles the matter: the camera's targets are not tried when the name is
  // missing from it.
  if (!listed.empty()) return std::any_of(listed.begin(), listed.end(), named);
  // An inspector that lists no targets leaves names to the inspection camera, which then
  // looks them up among its own targets: those are the ones a teleport reaches.
  const auto* camera = ViewHandling::InspectionController::Instance();
  return camera != nullptr && std::any_of(camera->targets.begin(), camera->targets.end(), named);
}

void InteractionHelperPropertyData::ShowInteractionHelper() const {
  TourService::StartTour(key);
}

std::string InteractionHelperPropertyData::GetInteractionHelperName() const {
  return TourService::NameOf(key);
}

// Empty when there is no loader, no view with the id `key`, or no record behind that view.
std::string ResourceWindowTogglePropertyData::ResourceWindowName() const {
  UIRootLoader* loader = UIRootLoader::Instance();
  UIView* view = loader ? loader->GetResourceElementById(key) : nullptr;
  return view && view->data ? view->data->label() : std::string();
}

// Brings the element with the id `key` to the state `on`. The view type decides how: a bar button
// is switched through its toggle, a window takes the wanted state directly, and other views, or
// none, are left alone.
void ResourceWindowTogglePropertyData::Toggle(bool on) const {
  UIRootLoader* loader = UIRootLoader::Instance();
  UIView* view = loader ? loader->GetResourceElementById(key) : nullptr;
  if (auto* button = dynamic_cast<ResourceBarButtonView*>(view)) {
    engine::Toggle* toggle = button->toggleControl();
    // Toggle() takes no wanted state, so it is called only when the control differs from `on`:
    // asking for true while the control is already on does nothing. Without a control there is
    // nothing to compare, and it is called each time.
    if (toggle == nullptr || toggle->isOn() != on) button->Toggle();
  } else if (auto* window = dynamic_cast<ResourceWindowView*>(view)) {
    window->ToggleWindow(on);
  }
}

// ---- goals

std::string ActionObjectPropertyData::Goal::EventName() const {
  // With actionID "valve" and state "Open" the name is "valveOpenComplete"; without a state it is
  // "valveComplete". Listening, unlistening and removal each rebuild the name, so neither member
  // may change while the goal is listening.
  return actionID + expectedStateName.value_or("") + "Complete";
}

// False for an unknown id and for an object without a current state.
bool ActionObjectPropertyData::Goal::IsActionInExpectedState(const std::string& stateName,
                                                             const std::string& id) {
  ActionObject* object = ActionObjectController::GetActionObjectById(id);
  return object != nullptr && object->_currentState && object->_currentState->Name == stateName;
}

// Prepares the action object and waits for its completion event. Does nothing without a controller
// or an actionID. The goal must be owned by a shared_ptr, because the listener is bound through
// shared_from_this().
void ActionObjectPropertyData::Goal::Initialize() {
  if (ActionObjectController::Instance() == nullptr || actionID.empty()) return;
  const std::string state = expectedStateName.value_or("");
  // An absent state and an empty one are treated alike: the object is initialised without a state.
  if (state.empty()) {
    ActionObjectController::InitializeActionObjectById(actionID);
  } else if (IsActionInExpectedState(state, actionID)) {
    // The goal is already met, so the chain runs inside this call and no listener is added.
    // Whoever wants to hear of it must have joined onComplete beforehand.
    ActionCompleted();
    return;
  } else {
    ActionObjectController::InitializeActionObjectById(actionID, state);
  }
  // Removed first, so that however often a goal is initialised it listens once.
  EventManager* events = EventManager::Instance();
  const engine::Delegate<> listener = engine::Bind(shared_from_this(), &Goal::ActionCompleted);
  events->StopListening(EventName(), listener);
  events->StartListening(EventName(), listener);
}

void ActionObjectPropertyData::Goal::ActionCompleted() {
  // Set before the chain runs, because the links placed by the property test completed() over the
  // whole list and must find this goal met.
  completed = true;
  // A link may add links while the chain runs: walk by index over a stable count.
  const auto chain = onComplete;
  // `chain` is a copy, so a link that appends to onComplete cannot invalidate this loop; the
  // appended link is first called at the next completion.
  for (const auto& link : chain) {
    if (link) link();
  }
}

// A goal without an expected state has nothing to move to and leaves its object alone.
void ActionObjectPropertyData::Goal::TransitionToState() const {
  const std::string state = expectedStateName.value_or("");
  if (state.empty()) return;
  if (ActionObject* object = ActionObjectController::GetActionObjectById(actionID))
    object->TransitionToState(state);
}

void ActionObjectPropertyData::Goal::Traverse(bool rewind) const {
  if (ActionObject* object = ActionObjectController::GetActionObjectById(actionID))
    object->ResetAction(rewind);
}

void ActionObjectPropertyData::Goal::ToggleTrainer(bool trainerOn) const {
  if (ActionObject* object = ActionObjectController::GetActionObjectById(actionID))
    object->ToggleTrainer(trainerOn);
}

// RemoveEvent gets only the name, not this goal's listener, so the removal is not limited to this
// goal.
void ActionObjectPropertyData::Goal::OnFinish() const {
  EventManager::Instance()->RemoveEvent(EventName());
}

// ---- the goal list

ActionObjectPropertyData::ActionObjectPropertyData(const std::string& actionID,
                                                   const std::string& expectedStateName)
    : PropertyData(""),
      actionObjects(std::make_shared<std::vector<GoalPtr>>(
          std::vector<GoalPtr>{std::make_shared<Goal>(actionID, expectedStateName)})),
      keyPresent(true) {}

// The list is new but the Goal objects in it are shared: adding a goal to one list leaves the
// other alone, while `completed` and the onComplete chains are common to both. A null list is
// cloned as an empty one.
PropertyDataPtr ActionObjectPropertyData::Clone() const {
  auto goals = std::make_shared<std::vector<GoalPtr>>();
  if (actionObjects) *goals = *actionObjects;
  return std::make_shared<ActionObjectPropertyData>(std::move(goals));
}

// Null goals and a null list count as met. Goals that are met, null and not met give false;
// without the last one the result is true.
bool ActionObjectPropertyData::completed() const {
  if (!actionObjects) return true;
  for (const auto& goal : *actionObjects) {
    if (goal && !goal->completed) return false;
  }
  return true;
}

void ActionObjectPropertyData::Initialize() {
  if (actionObjects) {
    // The chain holds the property weakly when it is shared, so a dropped property is
    // never called.
    std::weak_ptr<ActionObjectPropertyData> weak = weak_from_this();
    // Set only when no shared_ptr owns this property, where the weak pointer could never be
    // locked. Such a property must outlive the chains of its goals, since they then call it
    // through the bare pointer.
    ActionObjectPropertyData* raw = weak.expired() ? this : nullptr;
    for (const auto& goal : *actionObjects) {
      if (!goal) continue;
      // Joined before the goal is initialised, because a goal already in its expected state
      // completes inside Initialize() and would otherwise go unheard.
      goal->onComplete.push_back([weak, raw] {
        if (auto self = weak.lock()) {
          self->OnComplete();
        } else if (raw != nullptr) {
          raw->OnComplete();
        }
      });
      goal->Initialize();
    }
  }
  // Needed for a list that is null, empty or holds only null goals: it counts as completed, but no
  // goal would ever report it.
  if (completed() && onComplete) onComplete();
}

void ActionObjectPropertyData::TransitionToExpectedState() const {
  if (!actionObjects) return;
  for (const auto& goal : *actionObjects) {
    if (goal) goal->TransitionToState();
  }
}

// Called through the chain as each goal is met; onComplete runs only once no unmet goal is left in
// the list.
void ActionObjectPropertyData::OnComplete() {
  if (completed() && onComplete) onComplete();
}

// Null goals, which a stored null produces, are skipped here as in the other walks over the list.
void ActionObjectPropertyData::OnFinish() const {
  if (!actionObjects) return;
  for (const auto& goal : *actionObjects) {
    if (goal) goal->OnFinish();
  }
}

void ActionObjectPropertyData::Traverse(bool rewind) const {
  if (!actionObjects) return;
  for (const auto& goal : *actionObjects) {
    if (goal) goal->Traverse(rewind);
  }
}

void ActionObjectPropertyData::ToggleTrainer(bool trainerOn) const {
  if (!actionObjects) return;
  for (const auto& goal : *actionObjects) {
    if (goal) goal->ToggleTrainer(trainerOn);
  }
}

}  // namespace Quorvanta::UI::ResourceUI
