// {"alpha": "<object path>", "expect": "100"}: reads the alpha of the object's canvas group in
// whole percent, so a file can check that a lamp or a label faded in or out. Not ok when no
// object is at the path, when it has no canvas group, and when an "expect" text differs.
#include <cmath>
#include <string>

#include "app/LearnerPointer.h"
#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/canvas/CanvasGroup.h"

namespace Quorvanta::App {

namespace {

LearnerOutcome Alpha(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                     LearnerContext&) {
  if (!argument.is_string()) return {false, "the alpha step names no object path"};
  const engine::SceneObject* object = LearnerPointer::FindObject(argument.get<std::string>());
  if (object == nullptr) return {false, "no object at this path"};
  const auto* group = object->GetComponent<engine::CanvasGroup>();
  if (group == nullptr) return {false, object->name() + " has no canvas group"};
  const long whole = std::lround(group->alpha() * 100.0f);
  return LearnerUi::Checked(step, std::to_string(whole == 0 ? 0L : whole));
}

const LearnerSteps::Registrar registered("alpha", {false, &Alpha, {}});

}  // namespace

}  // namespace Quorvanta::App
