// {"action": "<object path>", "expect": "finished"}: reads the step (action object) on the
// object: "finished" once it has finished, else its current state's name ("" without one).
// Not ok when the object or its step is missing, and when an "expect" text differs.
#include <string>

#include "app/LearnerPointer.h"
#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "interaction/ActionObject.h"
#include "interaction/InteractionState.h"

namespace Quorvanta::App {

namespace {

LearnerOutcome Action(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                      LearnerContext&) {
  if (!argument.is_string()) return {false, "the action step names no object path"};
  const engine::SceneObject* object = LearnerPointer::FindObject(argument.get<std::string>());
  if (object == nullptr) return {false, "no object at this path"};
  const auto* action = object->GetComponent<InteractionSystem::ActionObject>();
  if (action == nullptr) return {false, object->name() + " carries no step"};
  return LearnerUi::Checked(step, action->isFinished      ? std::string("finished")
                                  : action->_currentState ? action->_currentState->Name
                                                          : std::string());
}

const LearnerSteps::Registrar registered("action", {false, &Action, {}});

}  // namespace

}  // namespace Quorvanta::App
