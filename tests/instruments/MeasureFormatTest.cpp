/*
 * Checks how lengths become feet, inches and reduced fractions, and which factors convert between
 * feet and metres. Rounding to the requested fraction has to come before the split into units, so
 * that a remainder close to a whole carries upward.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "instruments/MeasureFormat.h"
#include "instruments/MeasurementConverter.h"

namespace Quorvanta::Instruments::testing {
namespace {

using Acc = MeasurementAction::Accuracy;

TEST(MeasureFormatTest, ImperialRoundsToTheAccuracyBeforeSplittingFeetAndInches) {
  struct Case {
    float metres;
    Acc accuracy;
    std::string text;
  };
  // 1 m is 39.37 in. Three feet leave 3.37 in, and 0.37 in is 5.9 sixteenths, so 6/16 is reduced
  // to 3/8. Zero feet, and a fraction that comes to nothing, are left out of the text.
  const std::vector<Case> cases = {
      {1.0f, Acc::Sixteen, "3' 3 3/8\""},
      {0.1f, Acc::One, "4\""},
      // 11.9988 in: rounds to a whole foot rather than showing 0".
      {0.30477f, Acc::One, "1' 0\""},
      // 35.9995 in in eighths: the eighths carry into the inches and the foot.
      {0.914385f, Acc::Eight, "3' 0\""},
      {0.0f, Acc::Four, "0\""},
      {0.3048f * 2.5f, Acc::Two, "2' 6\""},
      {0.0254f * 1.25f, Acc::Four, "1 1/4\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MeasureFormat::FormatImperial(c.metres, c.accuracy), c.text)
        << c.metres << " m at 1/" << static_cast<int>(c.accuracy);
}

TEST(MeasureFormatTest, FractionsRoundToTheDenominatorAndReduce) {
  struct Case {
    float value;
    int denominator;
    std::string text;
  };
  // The sign is written once, in front of the whole number. It disappears when the value rounds to
  // zero: -0.001 in sixteenths is "0", not "-0".
  const std::vector<Case> cases = {
      {2.5f, 64, "2 1/2"},   {-0.25f, 4, "-1/4"}, {3.0f, 8, "3"},
      {2.999f, 8, "3"},  // the eighths reach a whole: no "2"
      {-2.75f, 4, "-2 3/4"}, {0.001f, 16, "0"},   {-0.001f, 16, "0"},
      {1.7f, 1, "2"},        {1.3f, 0, "1"},  // a denominator below 1 counts as 1
  };
  for (const Case& c : cases)
    EXPECT_EQ(MeasureFormat::ToFraction64(c.value, c.denominator), c.text)
        << c.value << " / " << c.denominator;
}

TEST(MeasureFormatTest, ConverterUsesTheFootAndMetreFactors) {
  EXPECT_FLOAT_EQ(Globalization::MeasurementConverter::ConvertImperialToMetric(10.0f), 3.048f);
  // The expected value uses 3.2808 feet to the metre, which is slightly less than 1 / 0.3048.
  // Converting to metres and back therefore does not return exactly the same number.
  EXPECT_FLOAT_EQ(Globalization::MeasurementConverter::ConvertMetricToImperial(2.0f), 6.5616f);
}

}  // namespace
}  // namespace Quorvanta::Instruments::testing
