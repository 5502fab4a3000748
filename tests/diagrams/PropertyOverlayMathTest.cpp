/*
 * Checks the calculations behind the property overlays without a scene or a model. Text goes
 * through FormatLabel and ReadFloat. A needle takes two steps: Fraction places a value on its
 * scale, then CircularAngle or LinearTarget maps that share and a margin to an angle or a
 * position.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "diagrams/overlays/PropertyOverlayMath.h"

namespace Quorvanta::UI::ResourceUI {
namespace {

namespace M = PropertyOverlayMath;

// Every {0} is replaced, to one decimal. In {{0}} only the inner part matches, so the outer braces
// stay.
TEST(PropertyOverlayLabelTest, OnlyTheLiteralPlaceholderTakesTheValue) {
  struct Case {
    const char* label;
    float value;
    const char* shown;
  };
  for (const Case& c :
       {Case{"Voltage: {0} V", 119.96f, "Voltage: 120.0 V"},
        Case{"Secondary: {0} V", 24.0f, "Secondary: 24.0 V"}, Case{"Label", 3.0f, "Label"},
        Case{"{0}/{0}", 1.24f, "1.2/1.2"}, Case{"{1} {0:F2} {{0}} {", 5.0f, "{1} {0:F2} {5.0} {"},
        Case{"}{0", 2.0f, "}{0"}}) {
    EXPECT_EQ(M::FormatLabel(c.label, c.value), c.shown) << c.label;
  }
}

TEST(PropertyOverlayLabelTest, NumbersReadOnlyInTheInvariantForm) {
  EXPECT_EQ(M::ReadFloat("0.7"), std::optional<float>(0.7f));
  EXPECT_EQ(M::ReadFloat(" -2.5 "), std::optional<float>(-2.5f));
  EXPECT_EQ(M::ReadFloat("+1e2"), std::optional<float>(100.0f));
  for (const char* bad : {"", " ", "0,7", "abc", "1.5V", "--1"})
    EXPECT_EQ(M::ReadFloat(bad), std::nullopt) << bad;
}

TEST(PropertyDialMathTest, CircularNeedleTurnsAboutUpright) {
  const engine::Vector2 scale{0.0f, 240.0f};
  struct Case {
    float value;
    float angle;
  };
  // The angle is -180 + 360 * (margin + fraction * (1 - 2 * margin)). The value 300 has fraction
  // 1.25, which gives 202.5, so values beyond the scale are not clamped.
  for (const Case& c :
       {Case{120.0f, 0.0f}, Case{0.0f, -135.0f}, Case{240.0f, 135.0f}, Case{300.0f, 202.5f}}) {
    EXPECT_FLOAT_EQ(M::CircularAngle(M::Fraction(c.value, scale), 0.125f), c.angle) << c.value;
  }
  // The sample's dial: 1 A on 0..2 with margin 0.125 points straight up.
  EXPECT_FLOAT_EQ(M::CircularAngle(M::Fraction(1.0f, {0.0f, 2.0f}), 0.125f), 0.0f);
  // Without margin the sweep starts and ends pointing down.
  EXPECT_FLOAT_EQ(M::CircularAngle(0.0f, 0.0f), -180.0f);
  EXPECT_FLOAT_EQ(M::CircularAngle(1.0f, 0.0f), 180.0f);
}

TEST(PropertyDialMathTest, LinearNeedleKeepsTheMarginFree) {
  EXPECT_FLOAT_EQ(M::LinearTarget(0.0f, 0.1f), 0.1f);
  EXPECT_FLOAT_EQ(M::LinearTarget(1.0f, 0.1f), 0.9f);
  EXPECT_FLOAT_EQ(M::LinearTarget(0.5f, 0.1f), 0.5f);
}

// Margins stay within 0..0.5; at 0.5 no travel is left and every fraction lands in the middle.
TEST(PropertyDialMathTest, ABadMarginIsClampedAndAnEmptyScaleGivesTheStart) {
  EXPECT_FLOAT_EQ(M::ClampMargin(0.7f), 0.5f);
  EXPECT_FLOAT_EQ(M::ClampMargin(-0.2f), 0.0f);
  EXPECT_FLOAT_EQ(M::LinearTarget(1.0f, 0.7f), 0.5f);
  EXPECT_FLOAT_EQ(M::Fraction(5.0f, {3.0f, 3.0f}), 0.0f);
  EXPECT_FLOAT_EQ(M::CircularAngle(M::Fraction(5.0f, {3.0f, 3.0f}), 0.125f), -135.0f);
}

}  // namespace
}  // namespace Quorvanta::UI::ResourceUI
