// The ear clipper shared by floors and cutouts.
#include <gtest/gtest.h>

#include <vector>

#include "house/mesh/EarClipping.h"

namespace Quorvanta::Tests {
namespace {

using engine::Vector2;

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
    ASSERT_LE(t.size(), c.points.size() < 3 ? 0 : (c.points.size() - 2) * 3);
    float total = 0.0f;
    for (size_t i = 0; i < t.size(); i += 3) {
      const float area = Area(c.points, t, i);
      EXPECT_LT(area, 0.0f) << "triangle " << i / 3 << " is not clockwise";
      total += area;
    }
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
  EXPECT_NEAR(-total, 12.0f, 1e-2f);
}

}  // namespace
}  // namespace Quorvanta::Tests
