/*
 * Checks how Culture parses, formats and compares text by the rules of a named locale. The parsing
 * methods return an empty optional for text they do not accept, so the tables pair each text with
 * a value or with nothing. A Culture built by name stands alone, while Culture::Current() is
 * shared by the whole world and goes back to en-US on Engine::Reset().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/locale/Culture.h"
#include "tests/engine/core/EngineTest.h"

namespace engine {
namespace {

struct NumberCase {
  const char* culture;
  const char* text;
  // The two styles part ways over exponents: 1e3 is 1000 as a float but does not read as a number.
  std::optional<double> number;    // number style
  std::optional<double> floating;  // float style
};

TEST(CultureTest, NumbersReadWithTheCulturesSeparators) {
  // Point and comma swap roles between the cultures, so 2,5 is 25 in en-US, where the comma is
  // skipped, and 2.5 in de-DE. Groups need not have three digits, but a group mark cannot come
  // first, as in ",5".
  const std::vector<NumberCase> cases = {
      {"en-US", "2.5", 2.5, 2.5},
      {"en-US", " 2.50 ", 2.5, 2.5},
      {"en-US", "2,5", 25.0, 25.0},  // the comma groups digits
      {"en-US", "1,234.5", 1234.5, 1234.5},
      {"en-US", "-3", -3.0, -3.0},
      {"en-US", "+.5", 0.5, 0.5},
      {"en-US", "1e3", std::nullopt, 1000.0},
      {"en-US", "abc", std::nullopt, std::nullopt},
      {"en-US", "", std::nullopt, std::nullopt},
      {"en-US", "-", std::nullopt, std::nullopt},
      {"en-US", "2.5.1", std::nullopt, std::nullopt},
      {"en-US", ",5", std::nullopt, std::nullopt},
      {"en-US", "1e", std::nullopt, std::nullopt},
      {"de-DE", "2,5", 2.5, 2.5},
      {"de-DE", "2.5", 25.0, 25.0},
      {"de-DE", "1.234,5", 1234.5, 1234.5},
      {"de-DE", "1e40", std::nullopt, 1e40},
  };
  for (const NumberCase& c : cases) {
    const Culture culture(c.culture);
    EXPECT_EQ(culture.ParseNumber(c.text), c.number) << c.culture << " '" << c.text << "'";
    EXPECT_EQ(culture.ParseFloat(c.text), c.floating) << c.culture << " '" << c.text << "'";
  }
}

TEST(CultureTest, OutOfRangeNumbers) {
  const Culture culture("en-US");
  // Beyond the decimal range a number does not read; a float reads as infinite.
  EXPECT_EQ(culture.ParseNumber("1" + std::string(40, '0')), std::nullopt);
  // The top of the decimal range still reads; 1 followed by 40 zeros is about eleven powers of ten
  // above it.
  EXPECT_EQ(culture.ParseNumber("79228162514264337593543950335"), 79228162514264337593543950335.0);
  EXPECT_EQ(culture.ParseFloat("1e400"), INFINITY);
  EXPECT_EQ(culture.ParseFloat("-1e400"), -INFINITY);
  // Too small a float reads as zero and does not count as a failure.
  EXPECT_EQ(culture.ParseFloat("1e-400"), 0.0);
}

TEST(CultureTest, IntegersAllowSpaceAndSignOnly) {
  const Culture culture("de-DE");
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  };
  // Group and decimal marks are both refused, so 1.200 fails although de-DE groups with a point.
  // At the edges of int32_t, 2147483647 reads and 2147483648 gives nothing instead of wrapping
  // round.
  const std::vector<Case> cases = {
      {"12", 12},
      {" 12 ", 12},
      {"+12", 12},
      {"-12", -12},
      {"12.0", {}},
      {"12,0", {}},
      {"1.200", {}},
      {"", {}},
      {"+", {}},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", {}},
      {"99999999999999999999", {}},
      {"1 2", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(culture.ParseInt32(c.text), c.value) << "'" << c.text << "'";
}

TEST(CultureTest, FormatsWithTheCulturesSeparators) {
  const Culture us("en-US");
  const Culture de("de-DE");
  // The pattern 0.## writes up to two decimals and drops unused ones along with the separator, so
  // 2.0 becomes 2. N1 groups the thousands and keeps exactly one decimal.
  EXPECT_EQ(us.Format(2.5, "0.##"), "2.5");
  EXPECT_EQ(de.Format(2.5, "0.##"), "2,5");
  EXPECT_EQ(de.Format(2.0, "0.##"), "2");
  EXPECT_EQ(de.Format(1234.5, "N1"), "1.234,5");
  EXPECT_EQ(us.Format(1234.5, "N1"), "1,234.5");
  EXPECT_EQ(de.Format(0.1), "0,1");
  // A formatted number reads back in the same culture.
  EXPECT_EQ(de.ParseFloat(de.Format(2.5, "0.##")), 2.5);
  EXPECT_EQ(us.decimalSeparator(), ".");
  EXPECT_EQ(de.decimalSeparator(), ",");
  EXPECT_EQ(de.groupSeparator(), ".");
}

TEST(CultureTest, CollatorOrdersLikePeopleDo) {
  const Culture culture("en-US");
  std::vector<std::string> names = {"None", "blower", "Add New Action Object", "Burner", "apple"};
  // Compare returns a signed result, so testing for < 0 gives the strict order std::sort needs.
  // Plain byte order would put Burner and None ahead of apple.
  std::sort(names.begin(), names.end(),
            [&](const std::string& a, const std::string& b) { return culture.Compare(a, b) < 0; });
  EXPECT_EQ(names, (std::vector<std::string>{"Add New Action Object", "apple", "blower", "Burner",
                                             "None"}));
  EXPECT_LT(culture.Compare("a", "B"), 0);
  EXPECT_NE(culture.Compare("a", "A"), 0);
  // Passing true ignores case but nothing else, so an accented letter still differs from the plain
  // one.
  EXPECT_EQ(culture.Compare("a", "A", true), 0);
  EXPECT_NE(culture.Compare("e", "\xC3\xA9", true), 0);  // accents still count
}

TEST(CultureTest, TrimmedCaseInsensitiveEquality) {
  const Culture culture("de-DE");
  EXPECT_TRUE(culture.EqualsTrimmedIgnoreCase("  Pressure Switch ", "pressure switch"));
  // The literals are split because a hex escape takes in every hex digit that follows, and the B
  // and E of the next letters would become part of it.
  EXPECT_TRUE(
      culture.EqualsTrimmedIgnoreCase("\xC3\x9C"
                                      "BER",
                                      "\xC3\xBC"
                                      "ber"));  // Ü / ü
  EXPECT_TRUE(culture.EqualsTrimmedIgnoreCase("", "  "));
  // Only the ends are trimmed; spaces inside the text must match in number.
  EXPECT_FALSE(culture.EqualsTrimmedIgnoreCase("pressure switch", "pressureswitch"));
  EXPECT_FALSE(culture.EqualsTrimmedIgnoreCase("a b", "a  b"));
}

TEST(CultureTest, BooleansReadInAnyCase) {
  struct Case {
    const char* text;
    std::optional<bool> value;
  };
  // Apart from outer spaces and case the whole word must match, so a longer or shorter word gives
  // nothing, and neither do yes and 1.
  const std::vector<Case> cases = {{"True", true}, {" false ", false}, {"TRUE", true},
                                   {"yes", {}},    {"1", {}},          {"", {}},
                                   {"truee", {}},  {"fals", {}}};
  for (const Case& c : cases)
    EXPECT_EQ(Culture::ParseBool(c.text), c.value) << "'" << c.text << "'";
}

class CultureWorldTest : public testing::EngineTest {};

TEST_F(CultureWorldTest, CurrentCultureIsASettingOfTheWorld) {
  EXPECT_EQ(Culture::Current().name(), "en-US");
  Culture::SetCurrent("de-DE");
  EXPECT_EQ(Culture::Current().ParseNumber("2,5"), 2.5);
  // The reset drops the de-DE setting, so the same text that read as 2.5 reads as 25 again.
  Engine::Reset();
  EXPECT_EQ(Culture::Current().name(), "en-US");
  EXPECT_EQ(Culture::Current().ParseNumber("2,5"), 25.0);
}

TEST(CultureTest, UnknownCultureFallsBackToPointAndComma) {
  // An unknown name does not make construction fail; the object can parse and format straight
  // away.
  const Culture culture("xx-not-a-culture-$$");
  EXPECT_EQ(culture.ParseNumber("1,000.5"), 1000.5);
  EXPECT_EQ(culture.Format(0.5, "0.##"), "0.5");
}

}  // namespace
}  // namespace engine
