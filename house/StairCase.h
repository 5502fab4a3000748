#pragma once

#include <memory>

#include "engine/math/Vector3.h"
#include "house/Face.h"

namespace Quorvanta::House {

// A straight flight of steps from `startPoint` (its foot) toward `endPoint` (its head).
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

  engine::Vector3 getMiddle() const { return (startPoint + endPoint) / 2.0f; }
  engine::Vector3 getDirection() const { return endPoint - startPoint; }
  // The unit vector to the left of the flight for a positive width.
  engine::Vector3 getPerpenLine() const;
  void moveStairCase(const engine::Vector3& direction);
  // The same flight without its lips and without an id.
  std::shared_ptr<StairCase> duplicateStairCase() const;
};

}  // namespace Quorvanta::House
