// {"hover": "<object path>", "seconds": s}: the pointer rests on the screen point of the
// object's first snap point for s seconds (1 when not given) and stays there afterwards,
// through the pointer device, without pressing.
#include "app/LearnerPointer.h"
#include "app/LearnerSteps.h"
#include "engine/core/SceneObject.h"
#include "interaction/IInteractable.h"

namespace Quorvanta::App {

namespace {

LearnerOutcome Hover(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                     LearnerContext& context) {
  if (!argument.is_string()) return {false, "the hover names no object path"};
  const double seconds =
      step.contains("seconds") && step["seconds"].is_number() ? step["seconds"].get<double>() : 1.0;
  if (seconds < 0.0 || seconds > 600.0) return {false, "the seconds lie outside 0 to 600"};
  engine::SceneObject* object = LearnerPointer::FindObject(argument.get<std::string>());
  if (object == nullptr) return {false, "no object at this path"};
  InteractionSystem::IInteractable* target = LearnerPointer::InteractableOn(*object);
  if (target == nullptr) return {false, "nothing to interact with on the object"};
  const auto point = LearnerPointer::ScreenPoint(*target);
  if (!point) return {false, "the object has no snap point in view"};
  LearnerPointer::Rest(*point, seconds, context);
  return {true, "resting on " + object->name()};
}

const LearnerSteps::Registrar registered("hover", {true, &Hover, {}});

}  // namespace

}  // namespace Quorvanta::App
