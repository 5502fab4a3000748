#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "house/EdgeLoop.h"
#include "house/Face.h"

namespace Quorvanta::House {

class Roof : public Face {
 public:
  engine::Vector3 LeftPoint;
  engine::Vector3 RightPoint;
  float Length = 0.0f;
  float CenterPosition = 0.5f;
  float frontRidgeInset = -0.5f;
  float backRidgeInset = -0.5f;
  float CenterHeight = 2.0f;
  float FasciaThickness = 0.2f;
  std::vector<std::shared_ptr<EdgeLoop>> SlopeChangeLines;
};

}  // namespace Quorvanta::House
