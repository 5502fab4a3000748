// {"angles": "<object path>", "expect": "x y z"}: reads the object's local rotation as
// Euler angles in whole degrees (each 0..359), so a file can check where a part turned to.
// Not ok when no object is at the path, and when an "expect" text differs from the result
// ("contains": when the result lacks that text).
#include <cmath>
#include <string>

#include "app/LearnerPointer.h"
#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Quorvanta::App {

namespace {

std::string Degrees(float angle) {
  long whole = std::lround(angle) % 360;
  if (whole < 0) whole += 360;
  return std::to_string(whole);
}

LearnerOutcome Angles(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                      LearnerContext&) {
  if (!argument.is_string()) return {false, "the angles step names no object path"};
  const engine::SceneObject* object = LearnerPointer::FindObject(argument.get<std::string>());
  if (object == nullptr) return {false, "no object at this path"};
  const engine::Vector3 euler = object->transform()->localEulerAngles();
  return LearnerUi::Checked(step,
                            Degrees(euler.x) + " " + Degrees(euler.y) + " " + Degrees(euler.z));
}

const LearnerSteps::Registrar registered("angles", {false, &Angles, {}});

}  // namespace

}  // namespace Quorvanta::App
