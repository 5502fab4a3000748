#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

// One cubic Bézier curve: its ends p0 and p3 and its handles p1 and p2.
struct CubicBezier {
  Vector3 p0;
  Vector3 p1;
  Vector3 p2;
  Vector3 p3;

  Vector3 Evaluate(float t) const;
};

// Fits an ordered polyline with cubic Bézier curves (Schneider's method): each curve
// passes within `maxError` of the points it covers, and each starts where the previous
// one ended, with a shared tangent at the joins. Repeated neighbouring points are
// dropped first. Fewer than two distinct points give no curves.
std::vector<CubicBezier> FitBezierCurves(const std::vector<Vector3>& points, float maxError);

}  // namespace engine
