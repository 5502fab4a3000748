/*
 * Checks float colours, their 8-bit form and the HTML text helpers against fixed expected values.
 * HSV, gamma and hex text are also taken there and back, so an error in one half shows as a failed
 * round trip. Color comparisons go through its operator==, which tolerates tiny differences.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/ColorUtility.h"
#include "tests/engine/math/MathPrinters.h"

namespace engine {
namespace {

TEST(ColorTest, HsvConversionsBothWaysIncludingHdr) {
  struct Case {
    Color rgb;
    float h, s, v;
  };
  // Hue is a fraction of a turn, and colours without one (greys, black) give 0. For {0.25, 0.4,
  // 0.1} the channel spread is 0.3, so s = 0.3 / 0.4 = 0.75 and h = (2 + (0.1 - 0.25) / 0.3) / 6 =
  // 0.25.
  const Case cases[] = {
      {Color::red, 0, 1, 1},
      {Color::green, 1.0f / 3, 1, 1},
      {Color::blue, 2.0f / 3, 1, 1},
      {{1, 0, 1, 1}, 5.0f / 6, 1, 1},
      {{0.5f, 0.5f, 0.5f, 1}, 0, 0, 0.5f},
      {{0.25f, 0.4f, 0.1f, 1}, 0.25f, 0.75f, 0.4f},
      {{2, 1, 1, 1}, 0, 0.5f, 2},  // HDR: value above 1
      {Color::black, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.rgb));
    float h, s, v;
    Color::RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-5f);
    EXPECT_NEAR(s, c.s, 1e-5f);
    EXPECT_NEAR(v, c.v, 1e-5f);
    EXPECT_EQ(Color::HSVToRGB(c.h, c.s, c.v), c.rgb);
  }
  // The last argument chooses whether a value above 1 survives or is clamped to 1.
  EXPECT_EQ(Color::HSVToRGB(0, 1, 2, true), Color(2, 0, 0));
  EXPECT_EQ(Color::HSVToRGB(0, 1, 2, false), Color(1, 0, 0));
  EXPECT_EQ(Color::HSVToRGB(1, 1, 1), Color::red);  // hue wraps
}

TEST(ColorTest, GrayscaleGammaAndLinear) {
  EXPECT_FLOAT_EQ(Color::white.grayscale(), 1.0f);
  EXPECT_FLOAT_EQ(Color::red.grayscale(), 0.299f);
  EXPECT_NEAR(Color(0.5f, 0.5f, 0.5f, 0.3f).linear().r, 0.214041f, 1e-5f);
  EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 0.3f).linear().a, 0.3f);
  EXPECT_NEAR(Color(0.214041f, 0, 0).gamma().r, 0.5f, 1e-5f);
  // 0.01 falls on the straight part of the sRGB curve and the other channels on the power part, so
  // the round trip covers both.
  const Color c{0.01f, 0.3f, 0.9f, 1};
  EXPECT_EQ(c.linear().gamma(), c);
}

TEST(ColorTest, ArithmeticLerpAndApproximateEquality) {
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 3), Color::white);
  // Scaling applies to alpha as well as to the colour channels.
  EXPECT_EQ(Color::red * 0.5f, Color(0.5f, 0, 0, 0.5f));
  EXPECT_TRUE(Color(1, 1, 1, 1) == Color(1, 1, 1, 1.000001f));
  EXPECT_FALSE(Color(1, 1, 1, 1).Equals(Color(1, 1, 1, 1.000001f)));
  EXPECT_TRUE(Color().Equals(Color::clear));
}

TEST(Color32Test, ConversionClampsAndRoundsHalvesToEven) {
  const Color32 c = Color(0.5f, 1.2f, -0.1f, 1);  // 0.5 * 255 = 127.5 -> 128
  EXPECT_EQ(c, Color32(128, 255, 0, 255));
  EXPECT_EQ(Color(Color32(255, 0, 51, 0)), Color(1, 0, 0.2f, 0));
  // Interpolation truncates 127.5 to 127, unlike the conversion from Color, which rounds it to
  // 128.
  EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 255, 255, 255}, 0.5f), Color32(127, 127, 127, 127));
  // The extrapolated 510 saturates at 255 instead of wrapping.
  EXPECT_EQ(Color32::LerpUnclamped({0, 0, 0, 0}, {255, 255, 255, 255}, 2),
            Color32(255, 255, 255, 255));
}

TEST(ColorUtilityTest, ParsesHtmlColourText) {
  struct Case {
    const char* text;
    Color32 expected;
  };
  // Short forms double each digit, so 8 becomes 0x88 = 136. Names ignore case.
  const Case cases[] = {
      {"#FF0000", {255, 0, 0, 255}},       {"#ff8000", {255, 128, 0, 255}},
      {"#F80", {255, 136, 0, 255}},        {"#F008", {255, 0, 0, 136}},
      {"#00FF0080", {0, 255, 0, 128}},     {"red", {255, 0, 0, 255}},
      {"Teal", {0, 128, 128, 255}},        {"darkblue", {0, 0, 160, 255}},
      {"lightblue", {173, 216, 230, 255}}, {"grey", {128, 128, 128, 255}},
      {"orange", {255, 165, 0, 255}},      {"magenta", {255, 0, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = ColorUtility::TryParseHtmlString(c.text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(Color32(*parsed), c.expected);
  }
}

TEST(ColorUtilityTest, RejectsBadColourText) {
  // Wrong digit counts, a missing hash and surrounding spaces all fail.
  for (const char* text : {"", "#", "#12", "#12345", "#1234567", "#GG0000", "FF0000", "notacolor",
                           "gray", "#FF0000 ", " red"}) {
    EXPECT_FALSE(ColorUtility::TryParseHtmlString(text).has_value()) << text;
  }
}

TEST(ColorUtilityTest, WritesUpperCaseHexWithoutHash) {
  EXPECT_EQ(ColorUtility::ToHtmlStringRGB({1, 0.5f, 0, 0.2f}), "FF8000");
  EXPECT_EQ(ColorUtility::ToHtmlStringRGBA({0, 0, 1, 0.5f}), "0000FF80");
  // Channels clamp before conversion, and 0.1 * 255 = 25.5 rounds to 26, which is 1A.
  EXPECT_EQ(ColorUtility::ToHtmlStringRGBA({2, -1, 0.1f, 1}), "FF001AFF");
  const Color round = *ColorUtility::TryParseHtmlString(
      "#" + ColorUtility::ToHtmlStringRGBA({0.2f, 0.4f, 0.6f, 0.8f}));
  EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(round), "336699CC");
}

}  // namespace
}  // namespace engine
