// {"position": "<object path>", "expect": "x y z"}: reads the object's local position in
// whole millimetres, so a file can check where a part moved to. Not ok when no object is at
// the path, and when an "expect" text differs from the result.
#include <cmath>
#include <string>

#include "app/LearnerPointer.h"
#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Quorvanta::App {

namespace {

std::string Millimetres(float metres) {
  const long whole = std::lround(metres * 1000.0f);
  return std::to_string(whole == 0 ? 0L : whole);
}

LearnerOutcome Position(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                        LearnerContext&) {
  if (!argument.is_string()) return {false, "the position step names no object path"};
  const engine::SceneObject* object = LearnerPointer::FindObject(argument.get<std::string>());
  if (object == nullptr) return {false, "no object at this path"};
  const engine::Vector3 at = object->transform()->localPosition();
  return LearnerUi::Checked(step,
                            Millimetres(at.x) + " " + Millimetres(at.y) + " " + Millimetres(at.z));
}

const LearnerSteps::Registrar registered("position", {false, &Position, {}});

}  // namespace

}  // namespace Quorvanta::App
