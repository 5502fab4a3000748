/*
 * Checks how numbers become text and how text becomes numbers again. Shortest writes the fewest
 * digits that read back to the same value, General rounds to a fixed count of significant digits,
 * and Format picks a style from a standard letter or a custom pattern. The parsers return an
 * optional, empty when the text is malformed or its value is too large. Round trips through
 * Shortest and the parsers tie the two halves together.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/math/NumberFormat.h"
#include "engine/math/Random.h"

namespace engine {
namespace {

namespace nf = NumberFormat;

TEST(NumberFormatTest, ShortestFloat) {
  struct Case {
    float value;
    const char* text;
  };
  // Plain notation holds down to 0.0001, and 1e-5 switches to an exponent of at least two digits.
  // The sign of negative zero is kept, which the exact round trip further down depends on.
  const Case cases[] = {
      {0.1f, "0.1"},
      {25.0f, "25"},
      {1.5f, "1.5"},
      {-1.25f, "-1.25"},
      {1.0f / 3.0f, "0.33333334"},
      {1e10f, "1E+10"},
      {1e-5f, "1E-05"},
      {0.0001f, "0.0001"},
      {123456.7f, "123456.7"},
      {16777216.0f, "16777216"},
      {std::numeric_limits<float>::max(), "3.4028235E+38"},
      {std::numeric_limits<float>::denorm_min(), "1E-45"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nf::Shortest(c.value), c.text) << c.text;
}

TEST(NumberFormatTest, ShortestDouble) {
  EXPECT_EQ(nf::Shortest(0.1), "0.1");
  EXPECT_EQ(nf::Shortest(0.1 + 0.2), "0.30000000000000004");
  // Doubles stay in plain notation up to 15 digits before the point; 1e15 needs 16 and switches to
  // an exponent.
  EXPECT_EQ(nf::Shortest(1e14), "100000000000000");
  EXPECT_EQ(nf::Shortest(1e15), "1E+15");
  // Widening a float keeps its stored value, so the double needs many more digits than the float's
  // own "0.1".
  EXPECT_EQ(nf::Shortest(static_cast<double>(0.1f)), "0.10000000149011612");
  EXPECT_EQ(nf::Format(0.1, "R"), "0.1");
}

TEST(NumberFormatTest, ShortestReadsBackExactly) {
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  Random random(11);
  for (int i = 0; i < 2000; ++i) {
    // Raw bit patterns spread over all exponents, including subnormals, where a uniform range
    // would hardly reach the small ones. Patterns for NaN and infinity are skipped.
    const float f = std::bit_cast<float>(random.NextUInt());
    if (!std::isfinite(f)) continue;
    const auto back = nf::ParseFloat(nf::Shortest(f));
    ASSERT_TRUE(back.has_value()) << nf::Shortest(f);
    // Bits are compared because == would accept 0 in place of -0.
    ASSERT_EQ(std::bit_cast<uint32_t>(*back), std::bit_cast<uint32_t>(f)) << nf::Shortest(f);
    const double d = std::bit_cast<double>((uint64_t(random.NextUInt()) << 32) | random.NextUInt());
    if (!std::isfinite(d)) continue;
    const auto backD = nf::ParseDouble(nf::Shortest(d));
    ASSERT_TRUE(backD.has_value()) << nf::Shortest(d);
    ASSERT_EQ(*backD, d) << nf::Shortest(d);
  }
}

TEST(NumberFormatTest, GeneralFormat) {
  struct FloatCase {
    float value;
    const char* text;
  };
  // Floats keep 7 significant digits: 1234567 fits, while 12345678 becomes 1.234568E+07. Negative
  // zero loses its sign here, unlike in Shortest.
  const FloatCase floats[] = {
      {2.0f / 3.0f, "0.6666667"},
      {0.1f, "0.1"},
      {1e10f, "1E+10"},
      {1e-5f, "1E-05"},
      {1234567.0f, "1234567"},
      {12345678.0f, "1.234568E+07"},
      {100.0f, "100"},
      {-1.5f, "-1.5"},
      {-0.0f, "0"},
      {0.3f, "0.3"},
      {1e-4f, "0.0001"},
      {3.14159274f, "3.141593"},
  };
  for (const FloatCase& c : floats)
    EXPECT_EQ(nf::General(c.value), c.text) << c.text;
  EXPECT_EQ(nf::General(2.0 / 3.0), "0.666666666666667");
  // The sum is stored slightly above 0.3, but the excess lies beyond the 15 digits kept for
  // doubles.
  EXPECT_EQ(nf::General(0.1 + 0.2), "0.3");
  EXPECT_EQ(nf::General(1e15), "1E+15");
  EXPECT_EQ(nf::General(123456789012345.0), "123456789012345");
  EXPECT_EQ(nf::General(1e-5), "1E-05");
  EXPECT_EQ(nf::General(1.5e-300), "1.5E-300");
  EXPECT_EQ(nf::Format(2.0f / 3.0f, ""), "0.6666667");
}

// Shared by the standard and custom format tests below.
struct DoubleCase {
  double value;
  const char* format;
  const char* text;
};

TEST(NumberFormatTest, StandardFormatsOfDoubles) {
  // The sign is dropped when rounding leaves zero, as with -0.001. Grouping is applied after
  // rounding, so 999.999 carries into 1,000.00 and gains a separator. G moves to an exponent once
  // the number needs more whole digits than the precision allows: 1234.5 with G3 gives 1.23E+03.
  // The case of the letter sets the case of the exponent mark.
  const DoubleCase cases[] = {
      // Binary values decide: 2.345 is stored just above, 2.355 just below the halfway point.
      {2.345, "F2", "2.35"},
      {2.355, "F2", "2.35"},
      // Exact halves round to even.
      {0.125, "F2", "0.12"},
      {0.375, "F2", "0.38"},
      {2.5, "F0", "2"},
      {3.5, "F0", "4"},
      {-0.001, "F2", "0.00"},
      {1.0, "F", "1.00"},
      {-2.25, "f1", "-2.2"},
      {1e20, "F1", "100000000000000000000.0"},
      {1234567.891, "N2", "1,234,567.89"},
      {-1234.5, "N0", "-1,234"},
      {999.999, "N2", "1,000.00"},
      {0.5, "N", "0.50"},
      {123.0, "N1", "123.0"},
      {2.0 / 3.0, "G", "0.666666666666667"},
      {1234.5, "G3", "1.23E+03"},
      {1234.5, "g3", "1.23e+03"},
      {0.000012345, "G2", "1.2E-05"},
      {1.0, "D3", "1"},  // integer-only format: general
      {1.5, "E2", "1.5"},
      {std::numeric_limits<double>::infinity(), "F2", "Infinity"},
      {std::numeric_limits<double>::quiet_NaN(), "0.00", "NaN"},
  };
  for (const DoubleCase& c : cases)
    EXPECT_EQ(nf::Format(c.value, c.format), c.text) << c.value << " " << c.format;
}

TEST(NumberFormatTest, CustomPatternsOfDoubles) {
  // A 0 forces a digit and a # shows one only if it is significant, so 0.5 with "#.##" has no
  // leading zero. A percent sign multiplies by 100 before rounding: 0.256 becomes 25.6 and then
  // 26%. Semicolons separate the patterns for positive, negative and zero values, and the negative
  // pattern supplies its own marks, so -5 prints as (5) without a minus. Quotes and backslashes
  // turn pattern characters into plain text.
  const DoubleCase cases[] = {
      {2.5, "0.##", "2.5"},       {2.0, "0.##", "2"},
      {2.345, "0.##", "2.35"},    {-2.004, "0.##", "-2"},
      {-0.001, "0.##", "0"},      {0.5, "#.##", ".5"},
      {0.0, "#.##", ""},          {12.5, ".##", "12.5"},
      {3.14159, "0.00", "3.14"},  {3.0, "0.00", "3.00"},
      {7.0, "000", "007"},        {1234.0, "000", "1234"},
      {12.345, "000.0", "012.3"}, {1234567.891, "#,##0.00", "1,234,567.89"},
      {123.0, "#,##0", "123"},    {0.256, "0%", "26%"},
      {0.12345, "0.0%", "12.3%"}, {-5.0, "0;(0)", "(5)"},
      {5.0, "0;(0)", "5"},        {0.0, "0;(0);zero", "zero"},
      {5.0, "'#'0", "#5"},        {5.0, "\\#0", "#5"},
      {5.0, "0 m/s", "5 m/s"},    {1.25, "0.0 \"units\"", "1.2 units"},
  };
  for (const DoubleCase& c : cases)
    EXPECT_EQ(nf::Format(c.value, c.format), c.text) << c.value << " " << c.format;
}

TEST(NumberFormatTest, FloatsFormatTheirOwnExactValue) {
  EXPECT_EQ(nf::Format(2.345f, "F2"), "2.35");  // 2.34500002861...
  // The double 2.355 gives 2.35 above, because it is stored below the halfway point. The float
  // nearest to 2.355 lies above it and rounds up.
  EXPECT_EQ(nf::Format(2.355f, "F2"), "2.36");  // 2.35500001907...
  EXPECT_EQ(nf::Format(0.1f, "F10"), "0.1000000015");
  // G and R go by float precision, so the digits that F10 exposes stay hidden.
  EXPECT_EQ(nf::Format(0.1f, "G"), "0.1");
  EXPECT_EQ(nf::Format(1.0f / 3.0f, "R"), "0.33333334");
  EXPECT_EQ(nf::Format(12.5f, "0.#"), "12.5");
}

TEST(NumberFormatTest, Integers) {
  struct Case {
    int64_t value;
    const char* format;
    const char* text;
  };
  // The D precision counts digits and not the sign, so -7 becomes -007. G rounds the decimal
  // digits themselves: 99999 with G2 carries all the way to 1E+05. The smallest int64_t is listed
  // because its magnitude does not fit in the same type, so simply negating it would overflow.
  const Case cases[] = {
      {7, "D3", "007"},
      {-7, "D3", "-007"},
      {1234, "D2", "1234"},
      {7, "000", "007"},
      {1234567, "N0", "1,234,567"},
      {5, "F2", "5.00"},
      {-5, "N", "-5.00"},
      {12345, "G3", "1.23E+04"},
      {12355, "G3", "1.24E+04"},
      {12350, "G3", "1.24E+04"},  // tie, odd digit rounds up
      {12250, "G3", "1.22E+04"},  // tie, even digit stays
      {99999, "G2", "1E+05"},
      {42, "", "42"},
      {42, "G", "42"},
      {0, "#", ""},
      {-5, "0;(0)", "(5)"},
      {25, "0%", "2500%"},
      {std::numeric_limits<int64_t>::min(), "D", "-9223372036854775808"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nf::Format(c.value, c.format), c.text) << c.value << " " << c.format;
  // This value is above the int64_t range, so unsigned input must not pass through a signed type.
  EXPECT_EQ(nf::Format(std::numeric_limits<uint64_t>::max(), "N0"), "18,446,744,073,709,551,615");
  EXPECT_EQ(nf::Format(3, "000"), "003");
  // uint8_t is normally a character type, yet it has to format as a number.
  EXPECT_EQ(nf::Format(static_cast<uint8_t>(200), "D4"), "0200");
}

TEST(NumberFormatTest, ParseDouble) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // Spaces around the number are accepted but not inside it. A value too small for a double
  // becomes 0, while one too large is refused. Hex and the short form "inf" are refused, and so is
  // an exponent mark without digits.
  const Case cases[] = {
      {"1.5", 1.5},          {"  -2.5e3 ", -2500.0},  {"+.5", 0.5},
      {"5.", 5.0},           {"1E-05", 1e-5},         {"007", 7.0},
      {"1e-400", 0.0},       {"1e400", std::nullopt}, {"", std::nullopt},
      {"   ", std::nullopt}, {"abc", std::nullopt},   {"1.2.3", std::nullopt},
      {"1e", std::nullopt},  {"0x10", std::nullopt},  {"inf", std::nullopt},
      {"1 2", std::nullopt}, {"--1", std::nullopt},   {"1,234.5", std::nullopt},
      {".", std::nullopt},   {"-", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nf::ParseDouble(c.text), c.value) << c.text;
  // Group separators are accepted only when the second argument asks for them.
  EXPECT_EQ(nf::ParseDouble("1,234.5", true), 1234.5);
  EXPECT_EQ(nf::ParseDouble("Infinity"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(nf::ParseDouble("-infinity"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(nf::ParseDouble("\u221E"), std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(*nf::ParseDouble("NaN")));
  // Underflow keeps the sign, so the result is -0, which == could not tell from 0.
  EXPECT_TRUE(std::signbit(*nf::ParseDouble("-1e-400")));
}

TEST(NumberFormatTest, ParseFloatAndIntegers) {
  EXPECT_EQ(nf::ParseFloat("0.1"), 0.1f);
  EXPECT_EQ(nf::ParseFloat("3.4028235e38"), std::numeric_limits<float>::max());
  // A double could hold 1e39, but the limit is that of the requested type.
  EXPECT_EQ(nf::ParseFloat("1e39"), std::nullopt);
  EXPECT_EQ(nf::ParseFloat("1e-50"), 0.0f);
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  };
  // The smallest int32_t parses, although its digits without the sign are one above the maximum,
  // as the row after it shows. A fraction is refused even when it is zero.
  const Case cases[] = {
      {"42", 42},
      {" -7 ", -7},
      {"+3", 3},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"2147483648", std::nullopt},
      {"1.0", std::nullopt},
      {"", std::nullopt},
      {"+-1", std::nullopt},
      {"1,000", std::nullopt},
      {"12a", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nf::ParseInt32(c.text), c.value) << c.text;
  EXPECT_EQ(nf::ParseInt64("9223372036854775807"), std::numeric_limits<int64_t>::max());
}

}  // namespace
}  // namespace engine
