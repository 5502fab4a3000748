/*
 * Pins down how a number becomes display text. GetFormattedReading picks a range for the tool's
 * current mode, applies its divisor and precision and appends its unit; the chosen range is
 * remembered, raises enter and exit events and can affect the next reading. ToQuantity and the
 * ReadingFormat functions are tested apart from any range. The fixture builds tools from short
 * range lists and records range events in order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/Language.h"
#include "instruments/ProbeTool.h"
#include "instruments/ReadingFormat.h"
#include "tests/instruments/InstrumentTest.h"

namespace Quorvanta::Instruments::testing {
namespace {

using MT = MeasurementType;
using Range = ProbeTool::MeasurementRange;

class FormattedReadingTest : public InstrumentTest {
 protected:
  ProbeTool* Tool(const std::vector<Range>& ranges, MT mode = MT::Voltage) {
    auto* tool = engine::SceneObject::Create("Gauge")->AddComponent<ProbeTool>();
    for (const Range& range : ranges)
      tool->ranges.push_back(range);
    tool->Measurement(mode);
    return tool;
  }
  static Range R(float lo, float hi, const std::string& unit = "V", MT mode = MT::Voltage) {
    Range range;
    range.setting = mode;
    range.minVal = lo;
    range.maxVal = hi;
    range.unit = unit;
    // The unit is part of the over-range text, so a result tells which range produced it.
    range.overRangeText = "OL" + unit;
    return range;
  }
  // Records the enter and exit events of every current range as "+lo" / "-lo".
  void Watch(ProbeTool* tool) {
    // Listeners go on the tool's own ranges, so this must run after Tool has copied them in. Names
    // use the whole part of minVal, so watched ranges need distinct whole minimums.
    for (Range& range_ : tool->ranges) {
      Range* range = &range_;
      const std::string name = std::to_string(static_cast<int>(range->minVal));
      range->OnRangeEntered.AddListener(
          engine::Delegate<>([this, name] { seen.push_back("+" + name); }));
      range->OnRangeExited.AddListener(
          engine::Delegate<>([this, name] { seen.push_back("-" + name); }));
    }
  }
  std::vector<std::string> seen;
};

TEST_F(FormattedReadingTest, OverlappingRangesEndOnTheLastMatch) {
  ProbeTool* tool = Tool({R(5, 100), R(0, 10)});
  Watch(tool);
  // 7 fits both 0 to 10 and 5 to 100. The search does not stop at the first match, so the lower
  // range is entered and left again before the upper one is entered.
  EXPECT_EQ(tool->GetFormattedReading(7.0f), "7V");
  EXPECT_EQ(tool->currentRange()->minVal, 5.0f) << "sorted by minVal, the last match stays";
  EXPECT_EQ(seen, (std::vector<std::string>{"+0", "-0", "+5"}));
}

TEST_F(FormattedReadingTest, ValuesOutsideAndBetweenTheRanges) {
  struct Case {
    float value;
    std::string text;
    float currentMin;
  };
  // Order matters, because one tool serves all rows: 150 lies in the gap between 100 and 200 and
  // reads in mV only because 500 has just selected the upper range.
  const std::vector<Case> cases = {
      {-3.0f, "0V", 1.0f},        // below the first range: "0" and its unit
      {500.0f, "OLmV", 200.0f},   // above the last: its over-range text
      {150.0f, "150mV", 200.0f},  // a gap keeps the current range
      {std::numeric_limits<float>::quiet_NaN(), "OLmV", 200.0f},
  };
  ProbeTool* tool = Tool({R(1, 100), R(200, 300, "mV")});
  for (const Case& c : cases) {
    EXPECT_EQ(tool->GetFormattedReading(c.value), c.text) << c.value;
    EXPECT_EQ(tool->currentRange()->minVal, c.currentMin) << c.value;
  }
}

TEST_F(FormattedReadingTest, AGapBeforeAnyRangeTakesTheRangeBelow) {
  ProbeTool* tool = Tool({R(1, 100), R(200, 300, "mV")});
  Watch(tool);
  // The same 150 on a fresh tool has no current range to keep, so it falls to the range below and
  // reads in V.
  EXPECT_EQ(tool->GetFormattedReading(150.0f), "150V");
  ASSERT_NE(tool->currentRange(), nullptr);
  EXPECT_EQ(tool->currentRange()->minVal, 1.0f);
  EXPECT_EQ(seen, std::vector<std::string>{"+1"});
}

TEST_F(FormattedReadingTest, MissingRangesAndBackwardRanges) {
  EXPECT_EQ(Tool({})->GetFormattedReading(3.0f), "") << "no ranges at all";
  // Ranges exist here, but none for the Voltage mode, which gives a message instead of the empty
  // text of a tool with no ranges.
  EXPECT_EQ(Tool({R(0, 10, "A", MT::Current)})->GetFormattedReading(3.0f), "No Ranges!");
  ProbeTool* backward = Tool({R(10, 0), R(20, 30)});
  // 5 lies between the swapped bounds, yet it counts as below the first minimum of 10 and so reads
  // zero.
  EXPECT_EQ(backward->GetFormattedReading(5.0f), "0V") << "min above max never matches";
}

TEST_F(FormattedReadingTest, DivisorAndPrecisionShapeTheNumber) {
  Range range = R(0, 100000, "kΩ");
  range.divisor = 1000.0f;
  range.precision = "F2";
  // 12346 / 1000 is 12.346, which F2 rounds to 12.35.
  EXPECT_EQ(Tool({range})->GetFormattedReading(12346.0f), "12.35kΩ");
}

TEST_F(FormattedReadingTest, QuantitiesOfLengthsAndPlainReadings) {
  using Globalization::MeasurementSystem;
  struct Case {
    float reading;
    bool length;
    MeasurementSystem system;
    std::string format;
    std::string text;
  };
  // Lengths ignore the format: metric divides by 10 and keeps two decimals, imperial splits off
  // feet from 12 up. Zero is a bare 0 even with F3. Plain readings round halves away from zero, so
  // 2.5 gives 3.
  const std::vector<Case> cases = {
      {12.345f, true, MeasurementSystem::Metric, "F0", "1.23"},
      {30.0f, true, MeasurementSystem::Imperial, "F0", "2'6"},
      {7.5f, true, MeasurementSystem::Imperial, "F0", "7.5"},
      {0.0f, true, MeasurementSystem::Metric, "F3", "0"},
      {0.0f, false, MeasurementSystem::Metric, "F3", "0"},
      {2.5f, false, MeasurementSystem::Metric, "F0", "3"},
      {0.125f, false, MeasurementSystem::Metric, "F2", "0.13"},
  };
  for (const Case& c : cases) {
    ProbeTool::FormattedReading reading{c.reading};
    EXPECT_EQ(reading.ToQuantity(c.format, c.length, c.system), c.text) << c.reading;
  }
  ProbeTool::FormattedReading odd{5.0f};
  EXPECT_THROW(odd.ToQuantity("F0", true, static_cast<MeasurementSystem>(7)), std::runtime_error);
}

TEST_F(FormattedReadingTest, TheGeneralFormMatchesTheDisplayRules) {
  EXPECT_EQ(ReadingFormat::General(1e9f), "1E+09");
  EXPECT_EQ(ReadingFormat::General(120.0f), "120");
  EXPECT_EQ(ReadingFormat::General(-12.12f), "-12.12");
  // The double sum is slightly above 0.3; the general form hides that tail.
  EXPECT_EQ(ReadingFormat::General(0.1 + 0.2), "0.3");
  // Halves go to the even neighbor here, so 0.5 falls to 0 while 1.5 rises to 2, unlike the F0
  // format above.
  EXPECT_EQ(ReadingFormat::RoundHalfEven(0.5, 0), 0.0);
  EXPECT_EQ(ReadingFormat::RoundHalfEven(1.5, 0), 2.0);
}

}  // namespace
}  // namespace Quorvanta::Instruments::testing
