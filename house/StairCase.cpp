/*
 * Gives a flight of stairs its sideways unit vector, shifts it as a whole and copies it.
 */
#include "house/StairCase.h"

#include "house/Floor.h"

namespace Quorvanta::House {

engine::Vector3 StairCase::getPerpenLine() const {
  // The width counts only by its sign, since the result is normalized: 2 and 5 give the same
  // vector, -2 the opposite one.
  return (RotateAboutVertical(startPoint - endPoint, 90.0f) * stairWidth).normalized();
}

void StairCase::moveStairCase(const engine::Vector3& direction) {
  startPoint += direction;
  endPoint += direction;
}

std::shared_ptr<StairCase> StairCase::duplicateStairCase() const {
  auto copy = std::make_shared<StairCase>();
  copy->startPoint = startPoint;
  copy->endPoint = endPoint;
  copy->stairHeight = stairHeight;
  copy->stairDepth = stairDepth;
  copy->stairWidth = stairWidth;
  copy->fillInSides = fillInSides;
  copy->myProperty = myProperty;
  copy->LevelName = LevelName;
  return copy;
}

}  // namespace Quorvanta::House
