#pragma once

#include "engine/math/Vector3.h"

namespace Quorvanta::House {

enum class AxisType { X = 0, Y = 1, Z = 2, Plane = 3 };

// Which axes a drawn point may move along.
struct AxisBinding {
  bool X = true;
  bool Y = true;
  bool Z = true;

  void setAllFalse() { X = Y = Z = false; }
  void setAllTrue() { X = Y = Z = true; }
};

}  // namespace Quorvanta::House
