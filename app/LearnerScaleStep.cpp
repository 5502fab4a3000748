// {"scale": "<object path>", "expect": "x y z"}: reads the object's local scale in whole
// percent ("100 100 40"), so a file can check that a part was pressed in or shrank away.
// Not ok when no object is at the path, and when an "expect" text differs from the result.
#include <cmath>
#include <string>

#include "app/LearnerSteps.h"
#include "app/LearnerTransformRead.h"
#include "engine/core/Transform.h"

namespace Quorvanta::App {

namespace {

std::string Percent(float factor) {
  const long whole = std::lround(factor * 100.0f);
  return std::to_string(whole == 0 ? 0L : whole);
}

LearnerOutcome Scale(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                     LearnerContext&) {
  return LearnerTransformRead::Run(
      argument, step, "scale", [](const engine::Transform& t) { return t.localScale(); }, &Percent);
}

const LearnerSteps::Registrar registered("scale", {false, &Scale, {}});

}  // namespace

}  // namespace Quorvanta::App
