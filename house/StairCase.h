#pragma once

#include "engine/math/Vector3.h"
#include "house/Face.h"

namespace Quorvanta::House {

class StairCase : public Face {
 public:
  engine::Vector3 startPoint;
  engine::Vector3 endPoint;
  float stairHeight = 0.0f;
  float stairDepth = 0.0f;
  float stairWidth = 0.0f;
  bool fillInSides = false;
  float LipHeight = 0.01f;
  float LipOverhang = 0.0f;
};

}  // namespace Quorvanta::House
