// {"hover": "<object path>", "seconds": s}: the pointer rests on the screen point of the
// object's first snap point for s seconds (1 when not given) and stays there afterwards,
// through the pointer device, without pressing.
#include "app/LearnerPointer.h"
#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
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
  const LearnerPointer::Aim aim = LearnerPointer::AimAt(argument.get<std::string>());
  if (!aim.failure.empty()) return {false, aim.failure};
  LearnerPointer::Rest(aim.point, seconds, context);
  return {true, "resting on " + aim.object->name()};
}

const LearnerSteps::Registrar registered("hover", {true, &LearnerUi::CheckedStep<&Hover>, {}});

}  // namespace

}  // namespace Quorvanta::App
