/*
 * Evaluates one fixed set of keys at several times through a parameterized test, where a
 * GradientCase carries the mode, the time and the expected colour, and checks a gradient without
 * keys on its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Gradient.h"
#include "tests/support/CaseName.h"

namespace engine {
namespace {

struct GradientCase {
  std::string name;
  GradientMode mode;
  float time;
  Color expected;
};

class GradientTest : public ::testing::TestWithParam<GradientCase> {};

// Red to blue over [0.25, 0.75] with alpha 1 falling to 0 at 1.
TEST_P(GradientTest, EvaluatesBetweenAndBeyondItsKeys) {
  Gradient gradient;
  gradient.mode = static_cast<int32_t>(GetParam().mode);
  gradient.colorKeys = {{Color(1, 0, 0, 1), 0.25f}, {Color(0, 0, 1, 1), 0.75f}};
  // Colour and alpha keys sit at different times and are looked up separately: at 0.75 the colour
  // is already full blue while the alpha is 1 - 0.75 = 0.25.
  gradient.alphaKeys = {{1.0f, 0.0f}, {0.0f, 1.0f}};
  const Color c = gradient.Evaluate(GetParam().time);
  const Color& e = GetParam().expected;
  EXPECT_NEAR(c.r, e.r, 1e-5f);
  EXPECT_NEAR(c.g, e.g, 1e-5f);
  EXPECT_NEAR(c.b, e.b, 1e-5f);
  EXPECT_NEAR(c.a, e.a, 1e-5f);
}

// Fixed at 0.5 takes the next key on both tracks, blue from 0.75 and alpha 0 from 1.0.
INSTANTIATE_TEST_SUITE_P(
    Cases, GradientTest,
    ::testing::Values(
        GradientCase{"BeforeTheFirstKey", GradientMode::Blend, 0.0f, Color(1, 0, 0, 1)},
        GradientCase{"Halfway", GradientMode::Blend, 0.5f, Color(0.5f, 0, 0.5f, 0.5f)},
        GradientCase{"OnAKey", GradientMode::Blend, 0.75f, Color(0, 0, 1, 0.25f)},
        GradientCase{"PastTheLastKey", GradientMode::Blend, 2.0f, Color(0, 0, 1, 0)},
        GradientCase{"FixedHoldsTheNextKey", GradientMode::Fixed, 0.5f, Color(0, 0, 1, 0)}),
    qv::test::CaseName{});

TEST(GradientKeys, NoKeysGiveOpaqueWhite) {
  const Color c = Gradient().Evaluate(0.3f);
  EXPECT_EQ(c, Color(1, 1, 1, 1));
}

}  // namespace
}  // namespace engine
