// {"animator": "<object path>", "parameter": "<name>", "expect": "true"}: reads a parameter of
// the object's animator: "true" or "false" for a bool, "set" or "unset" for a trigger, the
// number for a float or an integer, "none" when the animator has no parameter of that name.
// Not ok when no object is at the path, when it has no animator or the step names no
// parameter, and when an "expect" text differs.
#include <string>

#include "app/LearnerPointer.h"
#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"

namespace Quorvanta::App {

namespace {

std::string Value(const engine::Animator& animator, const std::string& name) {
  if (!animator.HasParameter(name)) return "none";
  switch (animator.GetParameterType(name)) {
    case engine::AnimatorParameterType::Bool:
      return animator.GetBool(name) ? "true" : "false";
    case engine::AnimatorParameterType::Trigger:
      return animator.IsTriggerSet(name) ? "set" : "unset";
    case engine::AnimatorParameterType::Int:
      return std::to_string(animator.GetInteger(name));
    case engine::AnimatorParameterType::Float:
      return std::to_string(animator.GetFloat(name));
  }
  return "none";
}

LearnerOutcome Animator(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                        LearnerContext&) {
  if (!argument.is_string()) return {false, "the animator step names no object path"};
  const auto parameter = step.find("parameter");
  if (parameter == step.end() || !parameter->is_string())
    return {false, "the animator step names no parameter"};
  const engine::SceneObject* object = LearnerPointer::FindObject(argument.get<std::string>());
  if (object == nullptr) return {false, "no object at this path"};
  const auto* animator = object->GetComponent<engine::Animator>();
  if (animator == nullptr) return {false, object->name() + " has no animator"};
  return LearnerUi::Checked(step, Value(*animator, parameter->get<std::string>()));
}

const LearnerSteps::Registrar registered("animator", {false, &Animator, {}});

}  // namespace

}  // namespace Quorvanta::App
