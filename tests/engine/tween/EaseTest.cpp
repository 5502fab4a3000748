/*
 * Checks the ease curves at spot values, between them and outside the range, then the mappings
 * from stored numbers and names to curves. The table kEaseCases feeds a parameterised suite, so
 * each row runs the value and clamping tests as separate cases, and another test holds the table
 * to the order of the enum. Symmetry and continuity tests sample the stretches between the table's
 * points. The closing tests cover two separate numbering schemes, in which one number can stand
 * for different curves: 0 is Linear in one and InQuad in the other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/tween/Ease.h"
#include "engine/tween/EaseType.h"
#include "engine/tween/TweenType.h"

namespace engine {
namespace {

// One row of expected results. There is no column for the start, because every curve is expected
// to give 0 there.
struct EaseCase {
  Ease ease;
  // For InQuad, which squares the progress, this is 0.25 * 0.25 = 0.0625; OutQuad gives 1 - 0.75 *
  // 0.75 = 0.4375.
  double at25;
  double at50;
  double at75;
  // This is 1 in every row but that of Punch, which comes back to 0.
  double atEnd;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EaseCase. Without it a failure would show the raw bytes of the row.
void PrintTo(const EaseCase& c, std::ostream* out) {
  *out << "ease " << static_cast<int>(c.ease);
}

// Values of each closed formula at 1/4, 1/2 and 3/4, computed independently in double
// precision.
const EaseCase kEaseCases[] = {
    {Ease::Linear, 0.25, 0.5, 0.75, 1},
    {Ease::InQuad, 0.0625, 0.25, 0.5625, 1},
    {Ease::OutQuad, 0.4375, 0.75, 0.9375, 1},
    {Ease::InOutQuad, 0.125, 0.5, 0.875, 1},
    {Ease::InCubic, 0.015625, 0.125, 0.421875, 1},
    {Ease::OutCubic, 0.578125, 0.875, 0.984375, 1},
    {Ease::InOutCubic, 0.0625, 0.5, 0.9375, 1},
    {Ease::InQuart, 0.00390625, 0.0625, 0.31640625, 1},
    {Ease::OutQuart, 0.68359375, 0.9375, 0.99609375, 1},
    {Ease::InOutQuart, 0.03125, 0.5, 0.96875, 1},
    {Ease::InQuint, 0.0009765625, 0.03125, 0.237304688, 1},
    {Ease::OutQuint, 0.762695312, 0.96875, 0.999023438, 1},
    {Ease::InOutQuint, 0.015625, 0.5, 0.984375, 1},
    {Ease::InSept, 6.10351562e-05, 0.0078125, 0.133483887, 1},
    {Ease::OutSept, 0.866516113, 0.9921875, 0.999938965, 1},
    {Ease::InOutSept, 0.00390625, 0.5, 0.99609375, 1},
    {Ease::InSine, 0.0761204675, 0.292893219, 0.617316568, 1},
    {Ease::OutSine, 0.382683432, 0.707106781, 0.923879533, 1},
    {Ease::InOutSine, 0.146446609, 0.5, 0.853553391, 1},
    {Ease::InExpo, 0.00552427173, 0.03125, 0.176776695, 1},
    {Ease::OutExpo, 0.823223305, 0.96875, 0.994475728, 1},
    {Ease::InOutExpo, 0.015625, 0.5, 0.984375, 1},
    {Ease::InCirc, 0.0317541634, 0.133974596, 0.338562172, 1},
    {Ease::OutCirc, 0.661437828, 0.866025404, 0.968245837, 1},
    {Ease::InOutCirc, 0.0669872981, 0.5, 0.933012702, 1},
    {Ease::InBack, -0.0641365625, -0.0876975, 0.182590312, 1},
    {Ease::OutBack, 0.817409688, 1.0876975, 1.06413656, 1},
    {Ease::InOutBack, -0.0996818437, 0.5, 1.09968184, 1},
    {Ease::InElastic, -0.00552427173, -0.015625, 0.0883883476, 1},
    {Ease::OutElastic, 0.911611652, 1.015625, 1.00552427, 1},
    {Ease::InOutElastic, 0.0119694444, 0.5, 0.988030556, 1},
    {Ease::InBounce, 0.02734375, 0.234375, 0.52734375, 1},
    {Ease::OutBounce, 0.47265625, 0.765625, 0.97265625, 1},
    {Ease::InOutBounce, 0.1171875, 0.5, 0.8828125, 1},
    {Ease::SoftOutCubic, 0.350480947, 0.646446609, 0.875, 1},
    {Ease::SoftOutQuint, 0.51286071, 0.823223305, 0.96875, 1},
    {Ease::SoftOutSept, 0.634645533, 0.911611652, 0.9921875, 1},
    {Ease::Spring, 1.20614539, 0.964795226, 1.00425123, 1},
    {Ease::Punch, -0.75, 1.8369702e-16, 0.25, 0},
    {Ease::Shake, 0.4375, 0.5, 0.6875, 1},
};

class EaseFormula : public testing::TestWithParam<EaseCase> {};

// The ends are compared exactly, since a finished tween must land on its target and not merely
// near it. The inner points allow 2e-6, which covers float rounding and the rounded decimals of
// the table.
TEST_P(EaseFormula, MatchesItsFormulaAtTheQuartersAndEnds) {
  const EaseCase& c = GetParam();
  EXPECT_EQ(EvaluateEase(c.ease, 0.0f), 0.0f);
  EXPECT_EQ(EvaluateEase(c.ease, 1.0f), static_cast<float>(c.atEnd));
  EXPECT_NEAR(EvaluateEase(c.ease, 0.25f), c.at25, 2e-6);
  EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.at50, 2e-6);
  EXPECT_NEAR(EvaluateEase(c.ease, 0.75f), c.at75, 2e-6);
}

// Progress of -0.5 counts as the start and 7 as the end, so overshooting time cannot extrapolate a
// curve.
TEST_P(EaseFormula, ClampsProgressOutsideZeroToOne) {
  const EaseCase& c = GetParam();
  EXPECT_EQ(EvaluateEase(c.ease, -0.5f), 0.0f);
  EXPECT_EQ(EvaluateEase(c.ease, 7.0f), static_cast<float>(c.atEnd));
  // NaN fails every ordered comparison and can slip through a simple clamp; the rule here is that
  // it gives the start value.
  EXPECT_EQ(EvaluateEase(c.ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(AllCurves, EaseFormula, testing::ValuesIn(kEaseCases),
                         [](const testing::TestParamInfo<EaseCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter name and needs each to be unique; the enum number meets
                           // both, so the case for Linear ends in /0.
                           return std::to_string(static_cast<int>(info.param.ease));
                         });

// Forces a new curve to get a row. The count relies on Shake being the last enumerator: its value
// 39 asks for 40 rows.
TEST(Ease, EveryCurveIsInTheTable) {
  EXPECT_EQ(std::size(kEaseCases), static_cast<size_t>(Ease::Shake) + 1);
  for (size_t i = 0; i < std::size(kEaseCases); ++i) {
    // Equal sizes alone would still allow one curve twice and another not at all, so each row must
    // also sit at its own enum value.
    EXPECT_EQ(static_cast<size_t>(kEaseCases[i].ease), i);
  }
}

// An in curve mirrors its out curve, and an in-out curve is point-symmetric about the middle,
// along the whole range (the spot values above would miss a wrong branch in between).
TEST(Ease, InOutAndInOutFamiliesAreSymmetric) {
  // The order within a row matters, as the checks pick the in, out and in-out curve by position.
  // Curves without such partners, like Spring and Punch, are left out.
  const Ease families[][3] = {
      {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
      {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
      {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
      {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
      {Ease::InSept, Ease::OutSept, Ease::InOutSept},
      {Ease::InSine, Ease::OutSine, Ease::InOutSine},
      {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
      {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
      {Ease::InBack, Ease::OutBack, Ease::InOutBack},
      {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
      {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
  };
  for (const auto& f : families) {
    // Runs from 1/40 to 39/40; the ends are checked exactly by the table's tests.
    for (int i = 1; i < 40; ++i) {
      const float t = static_cast<float>(i) / 40.0f;
      SCOPED_TRACE(testing::Message() << "curve " << static_cast<int>(f[0]) << " t=" << t);
      // For the quad family at t = 0.25, the in curve gives 0.0625 and the out curve at 0.75 gives
      // 0.9375, and 1 - 0.9375 is 0.0625 again.
      EXPECT_NEAR(EvaluateEase(f[0], t), 1.0f - EvaluateEase(f[1], 1.0f - t), 1e-5);
      // InOutQuad gives 0.125 at 0.25 and 0.875 at 0.75, which add up to 1. At t = 0.5 the check
      // compares the curve with itself, so the value there must be 0.5.
      EXPECT_NEAR(EvaluateEase(f[2], t), 1.0f - EvaluateEase(f[2], 1.0f - t), 1e-5);
    }
  }
}

TEST(Ease, CurvesAreContinuousAcrossTheirPieces) {
  // Bounce and the in-out curves switch formula part-way; a wrong constant shows as a jump.
  for (int e = 0; e <= static_cast<int>(Ease::Shake); ++e) {
    const auto ease = static_cast<Ease>(e);
    float previous = EvaluateEase(ease, 0.0f);
    for (int i = 1; i <= 2000; ++i) {
      const float value = EvaluateEase(ease, static_cast<float>(i) / 2000.0f);
      // A step is 1/2000 of the range, so the limit of 0.05 allows an average slope of up to 100
      // within it, enough for steep curves, while a larger jump fails. ASSERT leaves the whole
      // test at the first jump, so later curves are not looked at in that run.
      ASSERT_LT(std::fabs(value - previous), 0.05f) << "curve " << e << " at step " << i;
      previous = value;
    }
  }
}

// The number is signed so that the cases can include values below the valid range.
struct NumberCase {
  int32_t number;
  Ease ease;
};

// Numbers 2 to 16 each select a curve of their own, 0 and 1 both give Linear, and the out-of-range
// 17 and -1 fall back to Linear too.
TEST(TweenTypeNumbers, MapEachStoredNumberToItsCurve) {
  const NumberCase cases[] = {
      {0, Ease::Linear},       {1, Ease::Linear},        {2, Ease::OutBack},
      {3, Ease::OutBounce},    {4, Ease::InCubic},       {5, Ease::InQuint},
      {6, Ease::InSept},       {7, Ease::OutCubic},      {8, Ease::OutQuint},
      {9, Ease::OutSept},      {10, Ease::InOutCubic},   {11, Ease::InOutQuint},
      {12, Ease::InOutSept},   {13, Ease::SoftOutCubic}, {14, Ease::SoftOutQuint},
      {15, Ease::SoftOutSept}, {16, Ease::Shake},        {17, Ease::Linear},
      {-1, Ease::Linear},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Tween::EaseOfNumber(c.number), c.ease) << c.number;
  }
  EXPECT_EQ(Tween::ToEase(Tween::TweenType::EaseOutQuint), Ease::OutQuint);
  EXPECT_EQ(Tween::TweenTypeName(Tween::TweenType::SoftEaseOutSept), "SoftEaseOutSept");
  EXPECT_EQ(Tween::ParseTweenType("EaseInSept"), Tween::TweenType::EaseInSept);
  // Parsing is case-sensitive here, unlike ParseEaseType, so the lower-case spelling yields no
  // value.
  EXPECT_EQ(Tween::ParseTweenType("easeinsept"), std::nullopt);
}

// Numbers 0 to 32 are all covered. Unlike the scheme above, 33 and -4 fall back to OutExpo and not
// to Linear.
TEST(EaseTypeNumbers, MapEachStoredNumberToItsCurve) {
  const NumberCase cases[] = {
      {0, Ease::InQuad},      {1, Ease::OutQuad},       {2, Ease::InOutQuad},
      {3, Ease::InCubic},     {4, Ease::OutCubic},      {5, Ease::InOutCubic},
      {6, Ease::InQuart},     {7, Ease::OutQuart},      {8, Ease::InOutQuart},
      {9, Ease::InQuint},     {10, Ease::OutQuint},     {11, Ease::InOutQuint},
      {12, Ease::InSine},     {13, Ease::OutSine},      {14, Ease::InOutSine},
      {15, Ease::InExpo},     {16, Ease::OutExpo},      {17, Ease::InOutExpo},
      {18, Ease::InCirc},     {19, Ease::OutCirc},      {20, Ease::InOutCirc},
      {21, Ease::Linear},     {22, Ease::Spring},       {23, Ease::InBounce},
      {24, Ease::OutBounce},  {25, Ease::InOutBounce},  {26, Ease::InBack},
      {27, Ease::OutBack},    {28, Ease::InOutBack},    {29, Ease::InElastic},
      {30, Ease::OutElastic}, {31, Ease::InOutElastic}, {32, Ease::Punch},
      {33, Ease::OutExpo},    {-4, Ease::OutExpo},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EaseOfEaseTypeNumber(c.number), c.ease) << c.number;
  }
  // Keeps the named default in step with the fallback curve expected for unknown numbers.
  EXPECT_EQ(kDefaultEaseType, EaseType::easeOutExpo);
}

// An unknown name yields nullopt and not the default curve, so the caller can tell a bad name from
// a real easeOutExpo.
TEST(EaseTypeNames, ParseIgnoringCaseAndRefuseUnknownNames) {
  EXPECT_EQ(ParseEaseType("easeOutExpo"), EaseType::easeOutExpo);
  EXPECT_EQ(ParseEaseType("EASEINOUTBACK"), EaseType::easeInOutBack);
  EXPECT_EQ(ParseEaseType("linear"), EaseType::linear);
  EXPECT_EQ(ParseEaseType(""), std::nullopt);
  // One extra letter is enough to refuse the name: the whole text must match, not just its
  // beginning.
  EXPECT_EQ(ParseEaseType("easeOutExpoo"), std::nullopt);
  EXPECT_EQ(EaseTypeName(EaseType::punch), "punch");
  EXPECT_EQ(ParseLoopType("pingPong"), LoopType::pingPong);
  EXPECT_EQ(ParseLoopType("LOOP"), LoopType::loop);
  // Loop names are a set of their own, and they ignore case in the same way, as LOOP shows.
  EXPECT_EQ(ParseLoopType("bounce"), std::nullopt);
  EXPECT_EQ(LoopTypeName(LoopType::none), "none");
}

}  // namespace
}  // namespace engine
