// {"angles": "<object path>", "expect": "x y z"}: reads the object's local rotation as
// Euler angles in whole degrees (each 0..359), so a file can check where a part turned to.
// Not ok when no object is at the path, and when an "expect" text differs from the result
// ("contains": when the result lacks that text).
#include <cmath>
#include <string>

#include "app/LearnerSteps.h"
#include "app/LearnerTransformRead.h"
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
  return LearnerTransformRead::Run(
      argument, step, "angles", [](const engine::Transform& t) { return t.localEulerAngles(); },
      &Degrees);
}

const LearnerSteps::Registrar registered("angles", {false, &Angles, {}});

}  // namespace

}  // namespace Quorvanta::App
