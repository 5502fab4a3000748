// {"position": "<object path>", "expect": "x y z"}: reads the object's local position in
// whole millimetres, so a file can check where a part moved to. Not ok when no object is at
// the path, and when an "expect" text differs from the result.
#include <cmath>
#include <string>

#include "app/LearnerSteps.h"
#include "app/LearnerTransformRead.h"
#include "engine/core/Transform.h"

namespace Quorvanta::App {

namespace {

std::string Millimetres(float metres) {
  const long whole = std::lround(metres * 1000.0f);
  return std::to_string(whole == 0 ? 0L : whole);
}

LearnerOutcome Position(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                        LearnerContext&) {
  return LearnerTransformRead::Run(
      argument, step, "position", [](const engine::Transform& t) { return t.localPosition(); },
      &Millimetres);
}

const LearnerSteps::Registrar registered("position", {false, &Position, {}});

}  // namespace

}  // namespace Quorvanta::App
