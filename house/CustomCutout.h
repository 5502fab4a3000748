#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "house/Face.h"

namespace Quorvanta::House {

// A hole through a floor.
class CustomCutout : public Face {
 public:
  float FrontSideDepth = 0.0f;
  float BackSideDepth = 0.65f;
  int32_t direction = 0;
  engine::Vector3 centerPoint;
  engine::Vector3 planeNormal;
  bool isCircle = false;
  std::vector<engine::Vector3> MeshPoints;
  std::vector<int32_t> cornerIDs;
};

}  // namespace Quorvanta::House
