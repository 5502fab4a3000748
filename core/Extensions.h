#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Quorvanta {

// Vector conversions.
class Extensions {
 public:
  // (x, y); z is dropped.
  static engine::Vector2 To2D(const engine::Vector3& vector) { return {vector.x, vector.y}; }
  // (x, y, 0).
  static engine::Vector3 To3D(const engine::Vector2& vector) { return {vector.x, vector.y, 0.0f}; }
};

}  // namespace Quorvanta
