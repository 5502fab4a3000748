/*
 * Checks that FitBezierCurves covers a row of points with few cubic curves that stay within a
 * given error. The table cases look at closeness, exact ends, smooth joins and the number of
 * curves, and the single tests cover one-curve fits, too few points and an error of zero. Sample
 * produces the points, and DistanceToCurves measures the finished curves from outside the fitter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/BezierFit.h"
#include "tests/support/CaseName.h"

namespace engine {
namespace {

// The distance from p to the nearest of many samples of the curves.
float DistanceToCurves(const std::vector<CubicBezier>& curves, const Vector3& p) {
  // The search has two stages: 201 samples find the nearest spot on each curve, and a ternary
  // search then narrows the span one step to either side of it. Samples alone would overstate the
  // distance of a point that lies between two of them. With no curves the result stays INFINITY,
  // which no error limit accepts.
  constexpr int kSamples = 200;
  float best = INFINITY;
  for (const CubicBezier& c : curves) {
    float bestT = 0.0f, bestHere = INFINITY;
    for (int i = 0; i <= kSamples; ++i) {
      const float t = static_cast<float>(i) / kSamples;
      const float d = Vector3::Distance(c.Evaluate(t), p);
      if (d < bestHere) bestHere = d, bestT = t;
    }
    // Narrow down around the best sample.
    float lo = std::max(0.0f, bestT - 1.0f / kSamples),
          hi = std::min(1.0f, bestT + 1.0f / kSamples);
    // Each round keeps two thirds of the span, so 40 rounds leave about a ten-millionth of it.
    // This counts on the distance having a single low point inside the span.
    for (int i = 0; i < 40; ++i) {
      const float a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
      if (Vector3::Distance(c.Evaluate(a), p) < Vector3::Distance(c.Evaluate(b), p))
        hi = b;
      else
        lo = a;
    }
    // Keeping bestHere in the comparison means the narrowing can lower the result but not raise
    // it.
    best = std::min({best, bestHere, Vector3::Distance(c.Evaluate((lo + hi) / 2), p)});
  }
  return best;
}

// Spreads count values evenly over 0 to 1 with both ends included: 5 gives 0, 0.25, 0.5, 0.75 and
// 1. count must be at least 2, since 1 would divide zero by zero.
std::vector<Vector3> Sample(int count, const std::function<Vector3(float)>& f) {
  std::vector<Vector3> points;
  for (int i = 0; i < count; ++i)
    points.push_back(f(static_cast<float>(i) / static_cast<float>(count - 1)));
  return points;
}

struct PolylineCase {
  std::string name;
  std::vector<Vector3> points;
  // The allowed error is size times tolerance, for example 0.01 * 0.5 = 0.005 for SineWaveTight.
  float size;
  float tolerance;
  size_t maxCurves;  // a fit that splits far more than it needs is a fault too
};

class BezierFitTestPolylines : public ::testing::TestWithParam<PolylineCase> {};

TEST_P(BezierFitTestPolylines, EveryPointLiesWithinTheErrorAndTheCurvesJoinUp) {
  const PolylineCase& c = GetParam();
  const float maxError = c.size * c.tolerance;
  const auto curves = FitBezierCurves(c.points, maxError);
  ASSERT_FALSE(curves.empty());
  EXPECT_LE(curves.size(), c.maxCurves);
  // Inner points may be missed by up to the error, but the first and last must be met exactly.
  EXPECT_EQ(curves.front().p0, c.points.front());
  EXPECT_EQ(curves.back().p3, c.points.back());
  for (size_t i = 1; i < curves.size(); ++i) {
    EXPECT_EQ(curves[i].p0, curves[i - 1].p3) << "join " << i;
    // The handles at a join are on one line through it (a smooth join).
    const Vector3 in = (curves[i - 1].p3 - curves[i - 1].p2).normalized();
    // Both vectors point in the direction of travel, so a smooth join gives a dot product near 1,
    // and 0.999 allows about 2.5 degrees. A handle that folds back is on the same line too but
    // gives -1 and fails.
    const Vector3 out = (curves[i].p1 - curves[i].p0).normalized();
    EXPECT_GT(Vector3::Dot(in, out), 0.999f) << "join " << i;
  }
  // The extra 0.1 percent leaves room for float rounding.
  for (const Vector3& p : c.points)
    EXPECT_LE(DistanceToCurves(curves, p), maxError * 1.001f) << p.x << ", " << p.y << ", " << p.z;
}

INSTANTIATE_TEST_SUITE_P(
    Polylines, BezierFitTestPolylines,
    ::testing::Values(
        PolylineCase{"QuarterCircle",
                     Sample(40,
                            [](float t) {
                              // 1.5708 is a quarter turn in radians, from (1, 0) to (0, 1), which
                              // one curve has to cover.
                              return Vector3(std::cos(t * 1.5708f), std::sin(t * 1.5708f), 0);
                            }),
                     0.05f, 1.0f, 1},
        PolylineCase{"SineWaveTight",
                     Sample(120, [](float t) { return Vector3(t * 4, std::sin(t * 12.566f), 0); }),
                     0.01f, 0.5f, 8},
        PolylineCase{"Helix",
                     Sample(200,
                            [](float t) {
                              // Three full turns, since 18.85 is about 6 pi, while z climbs to 2.
                              return Vector3(std::cos(t * 18.85f), std::sin(t * 18.85f), t * 2);
                            }),
                     0.05f, 1.0f, 16},
        PolylineCase{"Zigzag",
                     {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}, {5, 1, 0}},
                     0.05f,
                     1.0f,
                     5},
        PolylineCase{"HandDrawnWithRepeats",
                     {{0, 0, 0},
                      {0.1f, 0.02f, 0},
                      {0.1f, 0.02f, 0},
                      {0.2f, 0.05f, 0.01f},
                      {0.35f, 0.04f, 0.02f},
                      {0.5f, 0.1f, 0.02f},
                      {0.6f, 0.3f, 0},
                      {0.62f, 0.5f, 0}},
                     0.02f,
                     1.0f,
                     4}),
    qv::test::CaseName{});

TEST(BezierFitTest, PointsOfOneCurveFitIntoOneCurve) {
  // The points come from a known cubic, so a second curve would mean a needless split.
  const CubicBezier source{{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 1}};
  const auto points = Sample(50, [&](float t) { return source.Evaluate(t); });
  const auto curves = FitBezierCurves(points, 0.05f);
  ASSERT_EQ(curves.size(), 1u);  // one curve: two ends, the wire's two control points
  EXPECT_EQ(curves[0].p0, source.p0);
  EXPECT_EQ(curves[0].p3, source.p3);
  // A straight run needs one curve too, whatever its number of points.
  EXPECT_EQ(FitBezierCurves(Sample(30, [](float t) { return Vector3(t, 2 * t, 0); }), 0.01f).size(),
            1u);
}

TEST(BezierFitTest, TooFewDistinctPointsGiveNoCurve) {
  EXPECT_TRUE(FitBezierCurves({}, 0.1f).empty());
  EXPECT_TRUE(FitBezierCurves({{1, 2, 3}}, 0.1f).empty());
  // Equal points count once, so this is a single point, and the three points below make one
  // segment.
  EXPECT_TRUE(FitBezierCurves({{1, 2, 3}, {1, 2, 3}}, 0.1f).empty());
  const auto two = FitBezierCurves({{0, 0, 0}, {0, 0, 0}, {3, 0, 0}}, 0.1f);
  ASSERT_EQ(two.size(), 1u);
  // With only two distinct points the handles sit at the thirds of the segment, here x = 1 and 2
  // between 0 and 3.
  EXPECT_EQ(two[0].p1, Vector3(1, 0, 0));
  EXPECT_EQ(two[0].p2, Vector3(2, 0, 0));
}

TEST(BezierFitTest, AZeroErrorStillEndsWithCurvesThroughEveryPoint) {
  const std::vector<Vector3> points = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
  const auto curves = FitBezierCurves(points, 0.0f);
  // No error is allowed, so splitting goes on until each pair of neighbours has its own curve: 4
  // points, 3 curves.
  ASSERT_EQ(curves.size(), 3u);
  for (size_t i = 0; i < curves.size(); ++i) {
    EXPECT_EQ(curves[i].p0, points[i]);
    EXPECT_EQ(curves[i].p3, points[i + 1]);
  }
}

}  // namespace
}  // namespace engine
