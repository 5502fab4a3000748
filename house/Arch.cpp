/*
 * Works out the points of an arched opening from its measurements and the bottom segment of a wall
 * surface. Every position starts from one centre on that segment: the corner getters step half the
 * width along it and then straight up, and the curve is sampled around the same centre. Nothing is
 * stored, so results follow any move of the wall's corners.
 */
#include "house/Arch.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "house/Corner.h"
#include "house/Segment.h"
#include "house/Surface.h"

namespace Quorvanta::House {

namespace {

struct BottomLine {
  engine::Vector3 start;
  engine::Vector3 end;
  engine::Vector3 direction;
};

// The surface must have a bottom segment with both corners.
BottomLine Bottom(Surface& surf) {
  Segment& bottom = *surf.getBottomSegment();
  return {bottom.getStartCorner()->position, bottom.getEndCorner()->position,
          bottom.getVectorDirection()};
}

}  // namespace

engine::Vector3 Arch::getBottomCenter(Surface& surf) const {
  const BottomLine line = Bottom(surf);
  // Clamping keeps the centre on the segment, though a wide arch can still reach past its ends.
  return line.start + (line.end - line.start) * engine::Mathf::Clamp01(LerpPosition);
}

engine::Vector3 Arch::getBottomLeft(Surface& surf) const {
  return getBottomCenter(surf) - Bottom(surf).direction * (Width / 2.0f);
}

engine::Vector3 Arch::getBottomRight(Surface& surf) const {
  return getBottomCenter(surf) + Bottom(surf).direction * (Width / 2.0f);
}

engine::Vector3 Arch::getTopLeft(Surface& surf) const {
  return getBottomLeft(surf) + engine::Vector3::up * Height;
}

engine::Vector3 Arch::getTopRight(Surface& surf) const {
  return getBottomRight(surf) + engine::Vector3::up * Height;
}

std::vector<engine::Vector3> Arch::getArchPoints(Surface& parent) const {
  const engine::Vector3 d = Bottom(parent).direction;
  const engine::Vector3 m = getBottomCenter(parent);
  std::vector<engine::Vector3> points;
  if (SegmentCount < 1) return points;
  points.reserve(static_cast<size_t>(SegmentCount) + 1);
  // With 8 pieces the step is 22.5 degrees: point 0 lies at the right end at CurveStartHeight,
  // point 4 at 90 degrees reaches the full Height, and point 8 is the left end.
  const float step = 180.0f / static_cast<float>(SegmentCount);
  for (int32_t i = 0; i <= SegmentCount; ++i) {
    const float theta = static_cast<float>(i) * step * 0.017453292f;
    const float across = (Width / 2.0f) * std::cos(theta);
    points.emplace_back(m.x + d.x * across,
                        m.y + (Height - CurveStartHeight) * std::sin(theta) + CurveStartHeight,
                        m.z + d.z * across);
  }
  return points;
}

}  // namespace Quorvanta::House
