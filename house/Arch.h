#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace Quorvanta::House {

class Surface;

// An arched opening through a wall: straight sides up to `CurveStartHeight`, a half
// ellipse up to `Height` above.
class Arch {
 public:
  // Along the wall's bottom segment, 0 at its start corner, 1 at its end corner.
  float LerpPosition = 0.5f;
  float Width = 1.0f;
  float Height = 2.0f;
  float CurveStartHeight = 0.01f;
  // Straight pieces of the curve; at least 1.
  int32_t SegmentCount = 8;
  bool expanded = false;

  engine::Vector3 getBottomCenter(Surface& surf) const;
  engine::Vector3 getBottomLeft(Surface& surf) const;
  engine::Vector3 getBottomRight(Surface& surf) const;
  engine::Vector3 getTopLeft(Surface& surf) const;
  engine::Vector3 getTopRight(Surface& surf) const;
  // SegmentCount + 1 points from the right end of the curve over the apex to its left end.
  std::vector<engine::Vector3> getArchPoints(Surface& parent) const;
};

}  // namespace Quorvanta::House
