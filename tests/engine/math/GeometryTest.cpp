/*
 * Checks rectangles, rectangle offsets, boxes, rays and planes against small shapes whose answers
 * can be worked out by hand. The edge rules differ between types: a Rect leaves out its maximum
 * edges, whereas a Bounds includes its whole surface. Ray queries report distances in world units
 * because Ray normalises its direction on construction.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "tests/engine/math/MathPrinters.h"

namespace engine {
namespace {

using test::Near;

TEST(RectTest, ContainsIncludesMinimumEdgesOnly) {
  const Rect r{0, 0, 10, 5};
  struct Case {
    Vector2 point;
    bool inside;
  };
  const Case cases[] = {
      {{0, 0}, true},  {{9.99f, 4.99f}, true}, {{10, 2}, false},
      {{5, 5}, false}, {{5, -0.01f}, false},   {{-0.01f, 2}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(r.Contains(c.point), c.inside) << c.point.x << "," << c.point.y;
}

TEST(RectTest, InvertedRectanglesNeedAllowInverse) {
  // Covers the same area as {0, 0, 10, 5} but is written from the opposite corner. With negative
  // sizes the minimum edge lies beyond the maximum, so no point fits between them unless the
  // inverse flag is passed.
  const Rect inverted{10, 5, -10, -5};
  EXPECT_FALSE(inverted.Contains(Vector2{5, 2}));
  EXPECT_TRUE(inverted.Contains(Vector3{5, 2, 0}, true));
  EXPECT_FALSE(inverted.Overlaps(Rect{4, 1, 2, 2}));
  EXPECT_TRUE(inverted.Overlaps(Rect{4, 1, 2, 2}, true));
}

TEST(RectTest, OverlapsNeedsSharedInterior) {
  const Rect r{0, 0, 10, 10};
  EXPECT_TRUE(r.Overlaps({5, 5, 10, 10}));
  EXPECT_TRUE(r.Overlaps({2, 2, 1, 1}));
  EXPECT_FALSE(r.Overlaps({10, 0, 5, 5}));  // touching edge
  EXPECT_FALSE(r.Overlaps({0, 11, 5, 5}));
}

TEST(RectTest, EdgeSettersKeepTheOppositeEdge) {
  Rect r{0, 0, 10, 10};
  // Moving one edge changes the size too: the right edge stays at 10, so the width becomes 6.
  // Setting the centre, further down, moves the rectangle and keeps its size.
  r.xMin(4);
  EXPECT_EQ(r, Rect(4, 0, 6, 10));
  r.yMax(3);
  EXPECT_EQ(r, Rect(4, 0, 6, 3));
  r.center({0, 0});
  EXPECT_EQ(r, Rect(-3, -1.5f, 6, 3));
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 8), Rect(1, 2, 3, 6));
  EXPECT_EQ(Rect(1, 2, 3, 6).max(), Vector2(4, 8));
}

TEST(RectOffsetTest, AddAndRemoveGrowAndShrink) {
  const RectOffset padding{1, 2, 3, 4};
  EXPECT_EQ(padding.horizontal(), 3);
  EXPECT_EQ(padding.vertical(), 7);
  const Rect r{10, 10, 100, 50};
  // The first and third offsets pull the origin back (10 - 1 = 9, 10 - 3 = 7), while the size
  // grows by the horizontal and vertical sums, 3 and 7.
  EXPECT_EQ(padding.Add(r), Rect(9, 7, 103, 57));
  EXPECT_EQ(padding.Remove(padding.Add(r)), r);
}

TEST(BoundsTest, EncapsulateContainsAndIntersects) {
  // Starts as a single point, so the origin stays part of the box as it grows. The constructor
  // takes a centre and a full size, not two corners.
  Bounds b{Vector3::zero, Vector3::zero};
  b.Encapsulate(Vector3{1, 2, 3});
  b.Encapsulate(Vector3{-1, 0, 0});
  EXPECT_EQ(b.min(), Vector3(-1, 0, 0));
  EXPECT_EQ(b.max(), Vector3(1, 2, 3));
  EXPECT_EQ(b.center, Vector3(0, 1, 1.5f));
  EXPECT_EQ(b.size(), Vector3(2, 2, 3));
  EXPECT_TRUE(b.Contains({1, 2, 3}));  // on the surface
  EXPECT_FALSE(b.Contains({1.01f, 2, 3}));
  EXPECT_TRUE(b.Intersects(Bounds({2, 1, 1}, {2, 2, 2})));  // touching faces
  EXPECT_FALSE(b.Intersects(Bounds({3, 1, 1}, {1, 1, 1})));
  // The added box spans 4 to 6 in x and -1 to 1 in y and z, which makes the size (7, 3, 4).
  // Expand(2) then adds 2 to each full size, 1 per side.
  b.Encapsulate(Bounds({5, 0, 0}, {2, 2, 2}));
  EXPECT_EQ(b.max(), Vector3(6, 2, 3));
  b.Expand(2);
  EXPECT_EQ(b.size(), Vector3(9, 5, 6));
}

TEST(BoundsTest, ClosestPointAndDistance) {
  const Bounds b{Vector3::zero, {2, 2, 2}};
  EXPECT_EQ(b.ClosestPoint({0.5f, 0, 0}), Vector3(0.5f, 0, 0));
  EXPECT_EQ(b.ClosestPoint({5, 3, -0.5f}), Vector3(1, 1, -0.5f));
  // The nearest face is at x = 1, so the distance is 3 and its square 9.
  EXPECT_FLOAT_EQ(b.SqrDistance({4, 0, 0}), 9.0f);
}

TEST(BoundsTest, IntersectRay) {
  const Bounds b{{0, 0, 5}, {2, 2, 2}};
  const auto hit = b.IntersectRay(Ray(Vector3::zero, Vector3::forward));
  ASSERT_TRUE(hit.has_value());
  EXPECT_FLOAT_EQ(*hit, 4.0f);
  // An empty optional never equals 0.0f, so this also proves that a hit was reported.
  EXPECT_EQ(b.IntersectRay(Ray({0, 0, 5}, Vector3::up)), 0.0f);  // origin inside
  EXPECT_FALSE(b.IntersectRay(Ray(Vector3::zero, Vector3::back)).has_value());
  EXPECT_FALSE(b.IntersectRay(Ray({0, 3, 0}, Vector3::forward)).has_value());  // parallel, outside
  const auto sideways = b.IntersectRay(Ray({3, 0, 5}, {-1, 0, 0}));
  ASSERT_TRUE(sideways.has_value());
  EXPECT_FLOAT_EQ(*sideways, 2.0f);
}

TEST(RayTest, DirectionIsNormalised) {
  const Ray ray({1, 0, 0}, {0, 0, 10});
  EXPECT_TRUE(ray.direction.Equals(Vector3::forward));
  EXPECT_EQ(ray.GetPoint(2.5f), Vector3(1, 0, 2.5f));
}

TEST(PlaneTest, DistancesSidesAndClosestPoint) {
  const Plane ground(Vector3{0, 2, 0}, Vector3{0, 1, 0});
  EXPECT_EQ(ground.normal, Vector3::up);
  // The stored distance is minus the dot product of the unit normal and the given point, so a
  // plane at height 1 facing up holds -1. A point's signed distance adds it back: 3 - 1 = 2.
  EXPECT_FLOAT_EQ(ground.distance, -1.0f);
  EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({5, 3, 5}), 2.0f);
  EXPECT_TRUE(ground.GetSide({0, 1.5f, 0}));
  EXPECT_FALSE(ground.GetSide({0, 0.5f, 0}));
  EXPECT_TRUE(ground.SameSide({0, 5, 0}, {3, 2, 1}));
  EXPECT_EQ(ground.ClosestPointOnPlane({4, -3, 2}), Vector3(4, 1, 2));
  EXPECT_EQ(ground.flipped().normal, Vector3::down);
  // The normal follows the cross product of the second and third points relative to the first, so
  // swapping those two would turn it round.
  const Plane three({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
  EXPECT_EQ(three.normal, Vector3::up);
}

TEST(PlaneTest, RaycastGivesSignedDistance) {
  const Plane ground(Vector3::up, Vector3::zero);
  float enter = -1;
  // The direction (0, -2, 0) is normalised first, so the result is 5 units rather than 2.5 steps.
  EXPECT_TRUE(ground.Raycast(Ray({0, 5, 0}, {0, -2, 0}), enter));
  EXPECT_FLOAT_EQ(enter, 5.0f);
  // A false result still writes the distance: negative when the plane lies behind the origin, 0
  // when the ray runs parallel to it.
  EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, Vector3::up), enter));
  EXPECT_FLOAT_EQ(enter, -5.0f);
  EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, Vector3::right), enter));
  EXPECT_EQ(enter, 0.0f);
}

}  // namespace
}  // namespace engine
