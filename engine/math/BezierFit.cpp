#include "engine/math/BezierFit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

Vector3 CubicBezier::Evaluate(float t) const {
  const float u = 1.0f - t;
  return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

namespace {

constexpr int kMaxReparameterisations = 20;

using Points = std::vector<Vector3>;

Vector3 Unit(const Vector3& v) {
  const float length = v.magnitude();
  return length > 0.0f ? v / length : Vector3::zero;
}

// Cumulative chord lengths over [first, last], normalised to 0..1.
std::vector<float> ChordParameters(const Points& d, size_t first, size_t last) {
  std::vector<float> u(last - first + 1, 0.0f);
  for (size_t i = first + 1; i <= last; ++i)
    u[i - first] = u[i - first - 1] + Vector3::Distance(d[i], d[i - 1]);
  const float total = u.back();
  for (float& value : u)
    value = total > 0.0f ? value / total : 0.0f;
  return u;
}

// The least-squares handles for fixed ends and tangent directions.
CubicBezier GenerateBezier(const Points& d, size_t first, size_t last, const std::vector<float>& u,
                           const Vector3& tHat1, const Vector3& tHat2) {
  const Vector3 p0 = d[first];
  const Vector3 p3 = d[last];
  double c00 = 0, c01 = 0, c11 = 0, x0 = 0, x1 = 0;
  for (size_t i = 0; i < u.size(); ++i) {
    const float t = u[i];
    const float s = 1.0f - t;
    const float b0 = s * s * s, b1 = 3 * t * s * s, b2 = 3 * t * t * s, b3 = t * t * t;
    const Vector3 a1 = tHat1 * b1;
    const Vector3 a2 = tHat2 * b2;
    c00 += Vector3::Dot(a1, a1);
    c01 += Vector3::Dot(a1, a2);
    c11 += Vector3::Dot(a2, a2);
    const Vector3 tmp = d[first + i] - (p0 * (b0 + b1) + p3 * (b2 + b3));
    x0 += Vector3::Dot(a1, tmp);
    x1 += Vector3::Dot(a2, tmp);
  }
  const double det = c00 * c11 - c01 * c01;
  double alpha1 = 0, alpha2 = 0;
  if (std::abs(det) > 1e-12) {
    alpha1 = (x0 * c11 - x1 * c01) / det;
    alpha2 = (c00 * x1 - c01 * x0) / det;
  }
  const float segment = Vector3::Distance(p0, p3);
  const double epsilon = 1e-6 * segment;
  // A degenerate or backwards solution falls back to handles a third of the chord long.
  if (alpha1 < epsilon || alpha2 < epsilon || !std::isfinite(alpha1) || !std::isfinite(alpha2))
    alpha1 = alpha2 = segment / 3.0;
  return {p0, p0 + tHat1 * static_cast<float>(alpha1), p3 + tHat2 * static_cast<float>(alpha2), p3};
}

// One Newton step towards the parameter of the curve point nearest to p.
float NewtonRoot(const CubicBezier& q, const Vector3& p, float u) {
  const Vector3 q1[3] = {(q.p1 - q.p0) * 3.0f, (q.p2 - q.p1) * 3.0f, (q.p3 - q.p2) * 3.0f};
  const Vector3 q2[2] = {(q1[1] - q1[0]) * 2.0f, (q1[2] - q1[1]) * 2.0f};
  const float s = 1.0f - u;
  const Vector3 qu = q.Evaluate(u);
  const Vector3 q1u = q1[0] * (s * s) + q1[1] * (2 * s * u) + q1[2] * (u * u);
  const Vector3 q2u = q2[0] * s + q2[1] * u;
  const float numerator = Vector3::Dot(qu - p, q1u);
  const float denominator = Vector3::Dot(q1u, q1u) + Vector3::Dot(qu - p, q2u);
  if (std::abs(denominator) < 1e-12f) return u;
  return std::clamp(u - numerator / denominator, 0.0f, 1.0f);
}

// The largest squared distance and the index (within d) where it occurs.
float MaxError(const Points& d, size_t first, const CubicBezier& q, const std::vector<float>& u,
               size_t& splitPoint) {
  float worst = 0.0f;
  splitPoint = first + u.size() / 2;
  for (size_t i = 1; i + 1 < u.size(); ++i) {
    const Vector3 diff = q.Evaluate(u[i]) - d[first + i];
    const float distance = Vector3::Dot(diff, diff);
    if (distance >= worst) {
      worst = distance;
      splitPoint = first + i;
    }
  }
  return worst;
}

// Frames of the recursion, kept on an explicit stack so long paths cannot overflow it.
struct Span {
  size_t first;
  size_t last;
  Vector3 tHat1;
  Vector3 tHat2;
};

}  // namespace

std::vector<CubicBezier> FitBezierCurves(const std::vector<Vector3>& points, float maxError) {
  Points d;
  d.reserve(points.size());
  for (const Vector3& p : points)
    if (d.empty() || !(d.back() == p)) d.push_back(p);
  std::vector<CubicBezier> curves;
  if (d.size() < 2) return curves;

  const float error = std::max(maxError, 0.0f) * std::max(maxError, 0.0f);
  std::vector<Span> stack;
  stack.push_back({0, d.size() - 1, Unit(d[1] - d[0]), Unit(d[d.size() - 2] - d.back())});
  while (!stack.empty()) {
    const Span span = stack.back();
    stack.pop_back();
    const size_t count = span.last - span.first + 1;
    if (count == 2) {
      const float third = Vector3::Distance(d[span.first], d[span.last]) / 3.0f;
      curves.push_back({d[span.first], d[span.first] + span.tHat1 * third,
                        d[span.last] + span.tHat2 * third, d[span.last]});
      continue;
    }
    std::vector<float> u = ChordParameters(d, span.first, span.last);
    CubicBezier curve = GenerateBezier(d, span.first, span.last, u, span.tHat1, span.tHat2);
    size_t split = 0;
    float worst = MaxError(d, span.first, curve, u, split);
    // Before splitting, move each point's parameter towards its nearest curve point and
    // fit again; a span that one curve can follow usually converges in a few rounds.
    if (worst >= error) {
      for (int i = 0; i < kMaxReparameterisations && worst >= error; ++i) {
        for (size_t k = 0; k < u.size(); ++k)
          u[k] = NewtonRoot(curve, d[span.first + k], u[k]);
        curve = GenerateBezier(d, span.first, span.last, u, span.tHat1, span.tHat2);
        worst = MaxError(d, span.first, curve, u, split);
      }
    }
    if (worst < error) {
      curves.push_back(curve);
      continue;
    }
    // Split at the worst point, with a tangent there shared by both halves; the right
    // half is pushed first so the left one is fitted (and emitted) first.
    split = std::clamp(split, span.first + 1, span.last - 1);
    Vector3 centre = Unit(d[split - 1] - d[split + 1]);
    if (centre == Vector3::zero) centre = Unit(d[split - 1] - d[split]);
    stack.push_back({split, span.last, centre * -1.0f, span.tHat2});
    stack.push_back({span.first, split, span.tHat1, centre});
  }
  return curves;
}

}  // namespace engine
