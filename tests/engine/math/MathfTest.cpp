/*
 * Checks the scalar helpers: rounding, conversion to integers, approximate comparison, angle
 * wrapping, interpolation and damped motion. Most cases sit at the points where a simpler formula
 * would go wrong, such as ties, negative input, equal end points and a zero time step. The damping
 * tests run many frames in a row, because SmoothDamp keeps its state in the caller's velocity
 * variable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

TEST(MathfTest, RoundHalvesToEven) {
  struct Case {
    float value, rounded;
  };
  // Ties go to the even neighbour, so 1.5 and 2.5 both give 2. A result of -0 for -0.5 would still
  // pass, since -0 == 0.
  const Case cases[] = {{0.5f, 0},   {1.5f, 2},   {2.5f, 2}, {3.5f, 4}, {-0.5f, 0},
                        {-1.5f, -2}, {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}};
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::Round(c.value), c.rounded) << c.value;
    EXPECT_EQ(Mathf::RoundToInt(c.value), static_cast<int32_t>(c.rounded)) << c.value;
  }
  EXPECT_EQ(Mathf::RoundAwayFromZero(2.5f), 3.0f);
  EXPECT_EQ(Mathf::RoundAwayFromZero(-2.5f), -3.0f);
}

TEST(MathfTest, RoundToDigits) {
  // 0.125 and 0.375 are exact in binary, so scaling by 100 gives true ties: 12.5 goes to 12 and
  // 37.5 to 38.
  EXPECT_DOUBLE_EQ(Mathf::Round(0.125, 2), 0.12);
  EXPECT_DOUBLE_EQ(Mathf::Round(0.375, 2), 0.38);
  EXPECT_DOUBLE_EQ(Mathf::Round(2.5, 0), 2.0);
  EXPECT_DOUBLE_EQ(Mathf::Round(1.23456, 3), 1.235);
  EXPECT_DOUBLE_EQ(Mathf::RoundAwayFromZero(0.125, 2), 0.13);
  EXPECT_DOUBLE_EQ(Mathf::Round(1e17 + 1, 2), 1e17 + 1);  // too large to scale: unchanged
}

TEST(MathfTest, IntegerConversionsSaturate) {
  // Casting NaN or an out-of-range float straight to an integer is undefined in C++, so the
  // helpers must settle these cases before they cast.
  EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Mathf::FloorToInt(-1e20f), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
  EXPECT_EQ(Mathf::CeilToInt(1.2f), 2);
}

TEST(MathfTest, Approximately) {
  // The tolerance grows with the operands: a gap of 0.5 passes at a million, while 1e-6 is too
  // much next to zero.
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-45f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
}

TEST(MathfTest, WrappingAndAngles) {
  EXPECT_FLOAT_EQ(Mathf::Repeat(370, 360), 10);
  // Unlike fmod, the result takes no sign from the input: -10 wraps to 350.
  EXPECT_FLOAT_EQ(Mathf::Repeat(-10, 360), 350);
  EXPECT_FLOAT_EQ(Mathf::PingPong(0.25f, 1), 0.25f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(1.5f, 1), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(3, 1), 1);
  struct Case {
    float current, target, delta;
  };
  // The result is the shorter turn, with a half turn reported as +180. From 0 to 190 is 190 - 360
  // = -170, and whole turns such as 720 drop out.
  const Case deltas[] = {
      {10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, 190, -170}, {720, 45, 45}};
  for (const Case& c : deltas)
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.delta)
        << c.current << "->" << c.target;
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
  // The remaining turn is 20, less than the step, so the target comes back exactly as given, 10
  // and not 370.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10);
  // The result is not wrapped: 350 + 20 * 0.5 = 360.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
}

TEST(MathfTest, InterpolationAndSteps) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 1.5f), 20);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10, 20, 1.5f), 25);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 25), 1);
  // Equal ends would divide by zero, so the answer is defined as 0.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 10, 25), 0);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
  // 3t² - 2t³ at 0.25 is 0.1875 - 0.03125.
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(10, 0, 3), 7);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 2, 3), 2);
  EXPECT_EQ(Mathf::Sign(0), 1);
  EXPECT_EQ(Mathf::Sign(-0.1f), -1);
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_FLOAT_EQ(Mathf::Clamp01(-2), 0);
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
  float current = 0, velocity = 0;
  const float dt = 1.0f / 60.0f;
  float previous = current;
  for (int frame = 0; frame < 300; ++frame) {
    // Velocity is read and updated by each call, so the same variable must be passed every frame.
    current = Mathf::SmoothDamp(current, 10, velocity, 0.3f, Mathf::Infinity, dt);
    ASSERT_LE(current, 10.0f);
    ASSERT_GE(current, previous);
    previous = current;
  }
  EXPECT_NEAR(current, 10.0f, 1e-3f);
  EXPECT_NEAR(velocity, 0.0f, 1e-2f);
}

TEST(MathfTest, SmoothDampRespectsMaxSpeedAndZeroTime) {
  float current = 0, velocity = 0;
  // One second at a top speed of 2 allows about 2 units, and the lower bound below rules out
  // motion that stalls.
  for (int frame = 0; frame < 60; ++frame)
    current = Mathf::SmoothDamp(current, 100, velocity, 0.1f, 2.0f, 1.0f / 60.0f);
  EXPECT_LE(current, 2.05f);  // at most about 2 units in one second
  EXPECT_GT(current, 1.5f);
  float v = 0;
  // With no distance and no time, deriving velocity as change over time would be 0 / 0, hence the
  // NaN check.
  const float still = Mathf::SmoothDamp(5, 5, v, 0.3f, Mathf::Infinity, 0);
  EXPECT_EQ(still, 5.0f);
  EXPECT_FALSE(std::isnan(v));
}

}  // namespace
}  // namespace engine
