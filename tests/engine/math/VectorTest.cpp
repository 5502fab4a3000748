/*
 * Pins down the conventions of the vector types that callers depend on: axis handedness, the sign
 * of angles, what counts as equal, and what degenerate input gives. EXPECT_EQ on vectors goes
 * through operator==, which is approximate for Vector3, so rounded results can be compared
 * directly. Where the exact components matter, the tests call Equals. Static assertions settle at
 * compile time which types may be multiplied with themselves.
 */
#include <gtest/gtest.h>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "tests/engine/math/MathPrinters.h"

namespace engine {
namespace {

// Holds when `a * b` compiles for two values of T, with implicit conversions of the operands
// counted in.
template <typename T>
concept Multipliable = requires(T a, T b) {
  a* b;
};

// Vector3 has no component-wise product; the implicit conversion to Vector2 must not
// silently supply one (dropping z).
static_assert(!Multipliable<Vector3>);
// Shows that the concept can hold at all, so the assertion above does not pass just because the
// expression is malformed.
static_assert(Multipliable<Vector2>);

TEST(Vector3Test, CrossFollowsTheLeftHandedAxes) {
  EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
  EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
  EXPECT_EQ(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up);
  // 1*4 + 2*(-5) + 3*6 = 4 - 10 + 18 = 12.
  EXPECT_FLOAT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
}

TEST(Vector3Test, EqualityIsApproximateAndEqualsIsExact) {
  const Vector3 a{1, 2, 3};
  const Vector3 nearA{1, 2, 3.000001f};
  // The z values differ by about 1e-6, which squares to about 1e-12, below the 1e-10 limit.
  EXPECT_TRUE(a == nearA);
  EXPECT_FALSE(a.Equals(nearA));
  EXPECT_TRUE(a != Vector3(1, 2, 3.0001f));  // squared distance 1e-8 is above 1e-10
  EXPECT_TRUE(a.Equals(Vector3(1, 2, 3)));
}

TEST(Vector3Test, NormalizeTreatsTinyVectorsAsZero) {
  EXPECT_EQ(Vector3(3, 4, 0).normalized(), Vector3(0.6f, 0.8f, 0));
  EXPECT_FLOAT_EQ(Vector3(3, 4, 0).magnitude(), 5.0f);
  // The cutoff lies between the two lengths tried here: 1e-6 gives exactly zero, while 2e-5 is
  // still scaled up to a full unit vector.
  EXPECT_TRUE(Vector3(1e-6f, 0, 0).normalized().Equals(Vector3::zero));
  EXPECT_EQ(Vector3(2e-5f, 0, 0).normalized(), Vector3::right);
}

TEST(Vector3Test, Angles) {
  struct Case {
    Vector3 from, to;
    float angle;
  };
  // The last row is the degenerate one: a zero vector has no direction, and its angle must come
  // out as 0, not NaN.
  const Case cases[] = {
      {Vector3::right, Vector3::up, 90},    {Vector3::right, Vector3::right, 0},
      {Vector3::right, Vector3::left, 180}, {{1, 1, 0}, Vector3::right, 45},
      {Vector3::zero, Vector3::up, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f);
  // Seen from above (looking down -Y), turning forward to right is clockwise: +90 about up.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90, 1e-3f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90, 1e-3f);
}

TEST(Vector3Test, MoveTowardsLerpAndClamp) {
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, {10, 0, 0}, 3), Vector3(3, 0, 0));
  // The step of 3 is longer than the remaining 0.5, so the result must land on the target without
  // overshoot, exactly and not just nearly.
  EXPECT_TRUE(Vector3::MoveTowards({1, 1, 1}, {1.5f, 1, 1}, 3).Equals(Vector3(1.5f, 1, 1)));
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 0.5f), Vector3(1, 2, 3));
  // Lerp limits t to 1 and stops at the end point; LerpUnclamped with the same t = 2 runs on to
  // twice the distance.
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 2.0f), Vector3(2, 4, 6));
  EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {2, 4, 6}, 2.0f), Vector3(4, 8, 12));
  // The length 5 is cut to 2.5, so each component is halved; a limit of 10 leaves the vector as it
  // is.
  EXPECT_EQ(Vector3::ClampMagnitude({3, 4, 0}, 2.5f), Vector3(1.5f, 2, 0));
  EXPECT_EQ(Vector3::ClampMagnitude({3, 4, 0}, 10), Vector3(3, 4, 0));
}

TEST(Vector3Test, ProjectionsAndReflection) {
  // The target axis need not be a unit vector: the dot product 10 over the squared length 25 gives
  // 0.4, and 0.4 * 5 = 2.
  EXPECT_EQ(Vector3::Project({1, 2, 3}, {0, 5, 0}), Vector3(0, 2, 0));
  EXPECT_EQ(Vector3::ProjectOnPlane({1, 2, 3}, Vector3::up), Vector3(1, 0, 3));
  // Projecting on a zero vector would divide by zero; the result is defined as zero.
  EXPECT_EQ(Vector3::Project({1, 2, 3}, Vector3::zero), Vector3::zero);
  // The dot product with the normal is -1, so twice the normal is added: (1, -1, 0) + (0, 2, 0) =
  // (1, 1, 0).
  EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::up), Vector3(1, 1, 0));
  EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 3, 4}), Vector3(2, 6, 12));
}

TEST(Vector2Test, SignedAngleIsCounterClockwisePositive) {
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90, 1e-3f);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90, 1e-3f);
  EXPECT_EQ(Vector2::Perpendicular(Vector2::right), Vector2::up);
  EXPECT_EQ(Vector2(2, 3) * Vector2(4, 5), Vector2(8, 15));
}

TEST(VectorConversionTest, ConversionsDropOrZeroTheExtraComponents) {
  const Vector2 flat = Vector3(1, 2, 3);
  EXPECT_TRUE(flat.Equals(Vector2(1, 2)));
  const Vector3 raised = Vector2(1, 2);
  EXPECT_TRUE(raised.Equals(Vector3(1, 2, 0)));
  // The added w is 0, not 1, so a 4x4 matrix product would ignore translation for a vector
  // converted this way.
  const Vector4 homogeneous = Vector3(1, 2, 3);
  EXPECT_TRUE(homogeneous.Equals(Vector4(1, 2, 3, 0)));
  const Vector3 back = Vector4(1, 2, 3, 4);
  EXPECT_TRUE(back.Equals(Vector3(1, 2, 3)));
}

TEST(VectorIndexTest, IndexReadsAndWritesComponents) {
  Vector3 v{1, 2, 3};
  // Writing through the index must reach the real component: 1 + 2 + 7 = 10 afterwards.
  v[2] = 7;
  EXPECT_EQ(v[0] + v[1] + v[2], 10.0f);
  Vector4 w{1, 2, 3, 4};
  w[3] = 9;
  EXPECT_EQ(w.w, 9.0f);
}

}  // namespace
}  // namespace engine
