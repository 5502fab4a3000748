#pragma once
// Shared by the steps that read an object's local position, rotation or scale: the object at
// the step's path, its value as three whole numbers "x y z", checked against "expect" or
// "contains". Not ok when the step names no path or no object is there.
#include <string>

#include "app/LearnerSteps.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace Quorvanta::App {

struct LearnerTransformRead {
  using Read = engine::Vector3 (*)(const engine::Transform&);
  using Whole = std::string (*)(float);
  static LearnerOutcome Run(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                            const std::string& kind, Read read, Whole whole);
};

}  // namespace Quorvanta::App
