// The ear clipper shared by floors and cutouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "house/mesh/EarClipping.h"

namespace Quorvanta::Tests {
namespace {

using engine::Vector2;

// Signed area of the triangle whose three indices start at t[i]; negative means clockwise with y
// up. For example (0, 0), (0, 1), (1, 0) gives -0.5. The index i must be a multiple of three.
float Area(const std::vector<Vector2>& p, const std::vector<int32_t>& t, size_t i) {
  const Vector2& a = p[static_cast<size_t>(t[i])];
  const Vector2& b = p[static_cast<size_t>(t[i + 1])];
  const Vector2& c = p[static_cast<size_t>(t[i + 2])];
  return ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2.0f;
}

TEST(EarClippingTest, OutlinesGiveClockwiseTrianglesCoveringTheirArea) {
  struct Case {
    const char* what;
    std::vector<Vector2> points;
    size_t triangles;
    float area;
  };
  // The areas can be checked by hand: the L is a 2 by 2 square less a unit square, 3; the arrow is
  // a triangle of 6 less a notch of 2, 4.
  const Case cases[] = {
      {"convex, counter-clockwise", {{0, 0}, {2, 0}, {2, 1}, {0, 1}}, 2, 2},
      {"convex, clockwise", {{0, 0}, {0, 1}, {2, 1}, {2, 0}}, 2, 2},
      {"concave L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 4, 3},
      {"concave arrow", {{0, 0}, {2, 1}, {4, 0}, {2, 3}}, 2, 4},
      {"collinear point on an edge", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, 0, 2},
      {"a triangle", {{0, 0}, {1, 0}, {0, 1}}, 1, 0.5f},
      {"two points", {{0, 0}, {1, 0}}, 0, 0},
      {"nothing", {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<int32_t> t = House::EarClipping::Triangulate(c.points);
    // A triangulation of n points has at most n - 2 triangles; 0 here means "any".
    if (c.triangles > 0 || c.points.size() < 3) {
      ASSERT_EQ(t.size(), c.triangles * 3);
    }
    // Sizes are unsigned, so n - 2 would wrap to a huge number for fewer than three points; the
    // condition avoids that.
    ASSERT_LE(t.size(), c.points.size() < 3 ? 0 : (c.points.size() - 2) * 3);
    float total = 0.0f;
    for (size_t i = 0; i < t.size(); i += 3) {
      const float area = Area(c.points, t, i);
      EXPECT_LT(area, 0.0f) << "triangle " << i / 3 << " is not clockwise";
      total += area;
    }
    // Clockwise areas are negative, so the sum is negated. A missing triangle makes it too small
    // and an overlapping one too large.
    EXPECT_NEAR(-total, c.area, 1e-5f);
  }
}

TEST(EarClippingTest, ASquareBridgedAroundASquareHole) {
  // Outline clockwise, out along a thin bridge, round the hole against it, back.
  const std::vector<Vector2> p = {{0, 0},       {1, 1},       {3, 1}, {3, 3}, {1, 3},
                                  {1, 1.0001f}, {0, 0.0001f}, {0, 4}, {4, 4}, {4, 0}};
  const std::vector<int32_t> t = House::EarClipping::Triangulate(p);
  float total = 0.0f;
  for (size_t i = 0; i < t.size(); i += 3)
    total += Area(p, t, i);
  // The outline encloses 4 * 4 less the hole's 2 * 2, which is 12. The bridge is 0.0001 wide and
  // takes away a sliver, which the wider tolerance absorbs.
  EXPECT_NEAR(-total, 12.0f, 1e-2f);
}

float PolygonArea(const std::vector<Vector2>& p) {
  double area = 0.0;
  // Shoelace sum in which j trails i by one. It starts at the last point, so the closing edge is
  // included. An empty list skips the loop and gives 0.
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
    area += static_cast<double>(p[j].x) * p[i].y - static_cast<double>(p[i].x) * p[j].y;
  // The absolute value makes the result the same for either winding.
  return static_cast<float>(std::fabs(area) / 2.0);
}

// A comb: `teeth` narrow teeth standing on a bar (most corners reflex or on long
// straight runs).
std::vector<Vector2> Comb(int teeth) {
  // The bottom edge runs left to right and the teeth follow from right to left, so the outline is
  // counter-clockwise.
  std::vector<Vector2> p = {{0, 0}, {static_cast<float>(teeth), 0}};
  for (int k = teeth - 1; k >= 0; --k) {
    const auto x = static_cast<float>(k);
    p.insert(p.end(),
             {{x + 1.0f, 3}, {x + 0.6f, 3}, {x + 0.6f, 1}, {x + 0.4f, 1}, {x + 0.4f, 3}, {x, 3}});
  }
  // One tooth ends at (x, 3), where the next one begins. Dropping such repeats leaves 2 + 240 - 39
  // = 203 points for 40 teeth.
  p.erase(std::unique(p.begin(), p.end()), p.end());
  if (p.back() == p.front()) p.pop_back();
  return p;
}

// A star of `n` points, alternating between two radii, with every other spike bent.
std::vector<Vector2> Star(int n, float inner) {
  std::vector<Vector2> p;
  for (int k = 0; k < n; ++k) {
    const float a = 6.2831855f * static_cast<float>(k) / static_cast<float>(n);
    // Even points are the tips at radius 10, and the odd ones alternate between inner and half of
    // it. With inner 2 the radii run 10, 2, 10, 1.
    const float r = k % 2 == 0 ? 10.0f : (k % 4 == 1 ? inner : inner * 0.5f);
    p.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  return p;
}

TEST(EarClippingTest, LargeConcaveOutlinesAreCoveredExactlyOnce) {
  struct Case {
    const char* what;
    std::vector<Vector2> points;
  };
  std::vector<Vector2> reversed = Comb(40);
  std::reverse(reversed.begin(), reversed.end());
  std::vector<Vector2> runs;
  // Fifty points along the bottom and fifty up the right side lie on straight lines, so most
  // corners here have no area of their own.
  for (int k = 0; k < 50; ++k)
    runs.emplace_back(static_cast<float>(k) * 0.1f, 0.0f);
  for (int k = 0; k < 50; ++k)
    runs.emplace_back(5.0f, static_cast<float>(k) * 0.1f);
  runs.emplace_back(0.0f, 5.0f);
  const Case cases[] = {
      {"comb", Comb(40)},
      {"comb, clockwise", reversed},
      {"star of 2,000 points", Star(2000, 9.0f)},
      {"deep star", Star(400, 2.0f)},
      {"long straight runs", runs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<int32_t> t = House::EarClipping::Triangulate(c.points);
    ASSERT_LE(t.size(), (c.points.size() - 2) * 3);
    double total = 0.0;
    for (size_t i = 0; i < t.size(); i += 3) {
      const float area = Area(c.points, t, i);
      // Unlike the small outlines above, a triangle of zero area is accepted here.
      ASSERT_LE(area, 0.0f) << "triangle " << i / 3 << " is not clockwise";
      total -= area;
    }
    // The tolerance is a thousandth of the area, since these outlines differ greatly in size.
    EXPECT_NEAR(total, PolygonArea(c.points), 1e-3 * PolygonArea(c.points));
    // No corner of the outline lies strictly inside a triangle.
    for (size_t i = 0; i < t.size(); i += 3) {
      const Vector2& a = c.points[static_cast<size_t>(t[i])];
      const Vector2& b = c.points[static_cast<size_t>(t[i + 1])];
      const Vector2& d = c.points[static_cast<size_t>(t[i + 2])];
      for (const Vector2& p : c.points) {
        const auto side = [&p](const Vector2& u, const Vector2& v) {
          return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
        };
        // A point inside a clockwise triangle lies to the right of all three edges, where side is
        // negative. The margin lets the triangle's own corners and points on its edges pass.
        // Together with the matching total area, this rules out triangles that reach across other
        // parts of the outline.
        ASSERT_FALSE(side(a, b) < -1e-4f && side(b, d) < -1e-4f && side(d, a) < -1e-4f)
            << "(" << p.x << ", " << p.y << ") inside triangle " << i / 3;
      }
    }
  }
}

}  // namespace
}  // namespace Quorvanta::Tests
