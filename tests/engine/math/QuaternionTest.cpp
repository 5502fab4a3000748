/*
 * Checks rotations mostly by what they do to the axis vectors, and otherwise by comparing
 * quaternions. Because q and -q turn vectors alike but differ under ==, tests use EXPECT_EQ where
 * the sign is expected to match and SameRotation or Angle where it may not. Euler angles are in
 * degrees and are applied z, then x, then y. Random tests use a fixed seed, so failures repeat.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "tests/engine/math/MathPrinters.h"

namespace engine {
namespace {

using test::Near;

// q and -q are the same rotation (though == tells them apart, as the engine's does).
testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b) {
  const float angle = Quaternion::Angle(a, b);
  // The limit is in degrees. A NaN angle fails the comparison and is reported as a difference.
  if (angle < 0.05f) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << testing::PrintToString(a) << " and " << testing::PrintToString(b) << " differ by "
         << angle << " degrees";
}

TEST(QuaternionTest, EulerRotatesZThenXThenY) {
  struct Case {
    Vector3 euler, input, expected;
  };
  // Single-axis rows fix the sense of each turn: positive yaw takes forward to right, positive
  // pitch takes forward down, and positive roll takes right to up. The two-axis rows give a
  // different result if the order is swapped.
  const Case cases[] = {
      {{0, 90, 0}, Vector3::forward, Vector3::right},
      {{90, 0, 0}, Vector3::forward, Vector3::down},
      {{0, 0, 90}, Vector3::right, Vector3::up},
      // X before Y: forward pitches down, then the yaw leaves it pointing down.
      {{90, 90, 0}, Vector3::forward, Vector3::down},
      // Z before Y: up rolls to left, then yaws to forward.
      {{0, 90, 90}, Vector3::up, Vector3::forward},
      // Z before X: right rolls to up, then pitches to forward.
      {{90, 0, 90}, Vector3::right, Vector3::forward},
      {{0, -90, 0}, Vector3::forward, Vector3::left},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.euler));
    EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected));
  }
}

TEST(QuaternionTest, EulerAnglesReadBackCanonicallyIn0To360) {
  struct Case {
    Vector3 euler, readBack;
  };
  // Each angle is brought into 0 to 360, so -10 reads back as 350. In the last row pitch is 90,
  // where yaw and roll turn about the same line in opposite senses, which leaves 30 - 10 = 20 as
  // yaw and 0 as roll.
  const Case cases[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{0, 90, 0}, {0, 90, 0}},
      {{45, 135, 270}, {45, 135, 270}},
      {{-10, 0, 0}, {350, 0, 0}},
      {{0, -30, -45}, {0, 330, 315}},
      {{0, 360, 720}, {0, 0, 0}},
      // Pitch beyond 90 reads back as the equivalent rotation with pitch below 90.
      {{100, 0, 0}, {80, 180, 180}},
      // Straight down or up: yaw and roll share an axis; the roll folds into the yaw.
      {{90, 0, 0}, {90, 0, 0}},
      {{270, 0, 0}, {270, 0, 0}},
      {{90, 30, 10}, {90, 20, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.euler));
    // The tolerance is wider than the default of Near, since the angles pass through a quaternion
    // and inverse trigonometry in floats.
    EXPECT_TRUE(Near(Quaternion::Euler(c.euler).eulerAngles(), c.readBack, 2e-3f));
  }
}

TEST(QuaternionTest, EulerAnglesRoundTripForManyRotations) {
  Random random(1234);
  for (int i = 0; i < 500; ++i) {
    const Vector3 euler{random.Range(-360.0f, 360.0f), random.Range(-360.0f, 360.0f),
                        random.Range(-360.0f, 360.0f)};
    const Quaternion q = Quaternion::Euler(euler);
    const Vector3 back = q.eulerAngles();
    ASSERT_GE(back.x, 0.0f);
    // The upper bound is strict. Adding 360 to a tiny negative angle can round to exactly 360 in a
    // float, and that must still read back below it.
    ASSERT_LT(back.x, 360.0f);
    ASSERT_GE(back.y, 0.0f);
    ASSERT_LT(back.y, 360.0f);
    ASSERT_GE(back.z, 0.0f);
    ASSERT_LT(back.z, 360.0f);
    // The angles themselves may differ from the input, because many triples describe one rotation,
    // so the rotations are compared instead.
    ASSERT_TRUE(SameRotation(Quaternion::Euler(back), q)) << testing::PrintToString(euler);
  }
}

TEST(QuaternionTest, LookRotationKnownValues) {
  EXPECT_EQ(Quaternion::LookRotation(Vector3::right), Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(Quaternion::LookRotation(Vector3::forward), Quaternion::identity);
  EXPECT_EQ(Quaternion::LookRotation(Vector3::back), Quaternion::Euler(0, 180, 0));
  // A hint of right asks local up to point right. Roll turns up towards left, so it takes 270
  // degrees to get there.
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation({0, 0, 5}, Vector3::right),
                           Quaternion::Euler(0, 0, 270)));
  // Forward parallel to the up hint: the smallest turn from forward.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::down), Quaternion::Euler(90, 0, 0));
  // A zero vector has no direction to normalise, so the result falls back to identity.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
}

TEST(QuaternionTest, LookRotationPointsForwardWithUpTowardsTheHint) {
  const Vector3 directions[] = {{1, 2, 3}, {-4, 0.5f, -1}, {0, -1, 0.01f}, {0.3f, 0, -2}};
  // The hint is not perpendicular to the directions, so up cannot match it exactly. The loop
  // therefore asks for up to be at right angles to the direction and on the hint's side.
  const Vector3 hint{0.2f, 1, 0.1f};
  for (const Vector3& d : directions) {
    const Quaternion q = Quaternion::LookRotation(d, hint);
    EXPECT_TRUE(Near(q * Vector3::forward, d.normalized()));
    const Vector3 up = q * Vector3::up;
    EXPECT_NEAR(Vector3::Dot(up, d.normalized()), 0.0f, 1e-5f);
    EXPECT_GT(Vector3::Dot(up, hint), 0.0f);
  }
}

TEST(QuaternionTest, AngleAxisAndFromToRotation) {
  EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::up), Quaternion::Euler(0, 90, 0));
  // The axis need not have unit length; left unscaled, a length of 2 would distort the rotation.
  EXPECT_EQ(Quaternion::AngleAxis(30, {0, 0, 2}), Quaternion::Euler(0, 0, 30));
  EXPECT_EQ(Quaternion::AngleAxis(30, Vector3::zero), Quaternion::identity);
  EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::forward, Vector3::right) * Vector3::forward,
                   Vector3::right));
  // Opposite vectors have a zero cross product, so an axis has to be chosen some other way. Any
  // perpendicular one will do, which is why only the place where up lands is checked.
  EXPECT_TRUE(
      Near(Quaternion::FromToRotation(Vector3::up, Vector3::down) * Vector3::up, Vector3::down));
  EXPECT_TRUE(
      Near(Quaternion::FromToRotation({1, 2, 3}, {-3, 1, 0}) * Vector3(1, 2, 3).normalized(),
           Vector3(-3, 1, 0).normalized()));
  // Parallel inputs of different lengths need no turn, so length must not affect the result.
  EXPECT_EQ(Quaternion::FromToRotation({1, 1, 0}, {2, 2, 0}), Quaternion::identity);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity,
                                Quaternion::FromToRotation(Vector3::up, Vector3::right)),
              90.0f, 1e-3f);
}

TEST(QuaternionTest, SlerpAndLerpInterpolateAlongTheShorterArc) {
  const Quaternion a = Quaternion::identity;
  const Quaternion b = Quaternion::Euler(0, 90, 0);
  EXPECT_EQ(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
  EXPECT_EQ(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0));
  EXPECT_EQ(Quaternion::Slerp(a, b, 2.0f), b);
  // Without clamping, twice the 90 degree turn continues to 180.
  EXPECT_EQ(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0));
  // Halfway between the ends the plain blend matches Slerp by symmetry; elsewhere the two can
  // differ.
  EXPECT_EQ(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
  // The same rotation with all signs flipped: still the short way round.
  const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)),
              0.0f, 0.05f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)), 0.0f,
              0.05f);
}

TEST(QuaternionTest, InverseCompositionAndAngles) {
  const Quaternion q = Quaternion::Euler(30, -50, 170);
  const Quaternion r = Quaternion::Euler(-10, 80, 5);
  const Vector3 v{1, -2, 0.5f};
  EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::identity);
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
  // A product applies its right operand first, as with matrices.
  EXPECT_TRUE(Near((q * r) * v, q * (r * v)));
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
  // Checks that Angle ignores the overall sign, which SameRotation relies on.
  EXPECT_EQ(Quaternion::Angle(q, Quaternion{-q.x, -q.y, -q.z, -q.w}), 0.0f);
}

TEST(QuaternionTest, RotateTowardsStopsAtTheTarget) {
  const Quaternion target = Quaternion::Euler(0, 90, 0);
  // The step is a limit in degrees: 30 of the 90 are covered here, while 120 below stops at the
  // target and does not overshoot.
  EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity, target, 30),
            Quaternion::Euler(0, 30, 0));
  EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity, target, 120), target);
}

TEST(QuaternionTest, DefaultIsAllZerosAndEqualityComparesRotations) {
  // A default quaternion is not a rotation, so code that needs one has to start from identity.
  EXPECT_TRUE(Quaternion().Equals(Quaternion(0, 0, 0, 0)));
  EXPECT_EQ(Quaternion::Euler(0, 0.01f, 0), Quaternion::identity);  // within 1e-6 of dot 1
  // A turn of 1 degree has a dot product of cos(0.5°), about 1 - 3.8e-5, which is outside the
  // tolerance. The 0.01 degree turn above misses 1 by about 4e-9.
  EXPECT_NE(Quaternion::Euler(0, 1, 0), Quaternion::identity);
  EXPECT_EQ(Quaternion(0, 0, 0, 2).normalized(), Quaternion::identity);
}

}  // namespace
}  // namespace engine
