#pragma once

#include <string>

#include "engine/math/Vector3.h"

namespace Quorvanta::ViewHandling {

class InspectionTarget;

// The authoring record of a target, written as JSON field by field.
struct InspectionData {
  std::string name;
  // World position and world Euler angles, degrees.
  engine::Vector3 center;
  engine::Vector3 angle;
  float distance = 0.0f;
  float maxDistance = 0.0f;

  // name = LocationName, distance = StartDistance, maxDistance = MaxDistance.
  static InspectionData ToData(const InspectionTarget& target);
};

}  // namespace Quorvanta::ViewHandling
