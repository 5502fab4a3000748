#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "electrical/model/PhysicalProperty.h"
#include "engine/runtime/Application.h"
#include "tests/electrical/CircuitTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

// 12 V across A-B; R1 (100 ohm) from A to the middle node, R2 (200 ohm) from there to B,
// and R3 (120 ohm) straight across A-B.
Definition Circuit() {
  Definition d;
  d.Source("V", 12).Resistor("R1", 100).Resistor("R2", 200).Resistor("R3", 120);
  d.Wire({0, 0}, {1, 0}).Wire({1, 1}, {2, 0}).Wire({2, 1}, {0, 1});
  d.Wire({0, 0}, {3, 0}).Wire({3, 1}, {0, 1});
  d.extra = "\"groundTerminal\":[0,1]";
  return d;
}

// Outside play, so that every solve asked for runs at once.
class ReadingTableTest : public CircuitTest {
 protected:
  void SetUp() override {
    CircuitTest::SetUp();
    engine::Application::isPlaying(false);
  }
  std::shared_ptr<PhysicalProperty> Reading(int32_t top, Measurable kind) {
    return At({top})->GetProperty(kind);
  }
  // A new resistance (a plain property, as the definition makes it) and the solve after it.
  void SetOhms(int32_t top, float ohms) {
    Reading(top, Measurable::resistance)->SetValue(ohms);
    controller->UpdateElectricalProperties();
  }
  // Counts the announcements of every pd and current of the resistors by name.
  void CountAll() {
    for (int32_t top = 1; top <= 3; ++top) {
      for (const Measurable kind : {Measurable::pd, Measurable::current}) {
        const std::string name = At({top})->name + (kind == Measurable::pd ? ".pd" : ".current");
        Reading(top, kind)->OnValueChanged.Add([this, name](float) { ++counts[name]; });
      }
    }
  }
  std::map<std::string, int> counts;
};

TEST_F(ReadingTableTest, AListenerSeesEveryReadingOfTheSolve) {
  Build(Circuit());
  ASSERT_FLOAT_EQ(Value({2}, Measurable::current), 0.04f);
  // R1's pd is announced before R2's current is computed in a refresh that announces as
  // it goes; the listener must read the new current all the same.
  float seen = -1.0f;
  const std::shared_ptr<PhysicalProperty> r2Current = Reading(2, Measurable::current);
  Reading(1, Measurable::pd)->OnValueChanged.Add([&seen, r2Current](float) {
    seen = r2Current->GetValue();
  });
  SetOhms(1, 200.0f);
  EXPECT_FLOAT_EQ(seen, 0.03f);
  EXPECT_FLOAT_EQ(Value({1}, Measurable::pd), 6.0f);
}

TEST_F(ReadingTableTest, OnlyReadingsThatMovedAreAnnounced) {
  Build(Circuit());
  CountAll();
  SetOhms(1, 100.0f);  // a re-solve that changes nothing
  EXPECT_TRUE(counts.empty());
  SetOhms(3, 60.0f);  // only R3's current moves
  EXPECT_EQ(counts, (std::map<std::string, int>{{"R3.current", 1}}));
  EXPECT_FLOAT_EQ(Value({3}, Measurable::current), 0.2f);
}

TEST_F(ReadingTableTest, ASolveStartedByAListenerLosesAndRepeatsNoAnnouncement) {
  Build(Circuit());
  CountAll();
  // The listener's change solves again inside the first refresh, before that refresh has
  // announced all of its changes (outside play a solve runs at once).
  Reading(1, Measurable::pd)->OnValueChanged.Add([this](float) { SetOhms(3, 60.0f); });
  SetOhms(1, 200.0f);
  EXPECT_EQ(
      counts,
      (std::map<std::string, int>{
          {"R1.current", 1}, {"R1.pd", 1}, {"R2.current", 1}, {"R2.pd", 1}, {"R3.current", 1}}));
  EXPECT_FLOAT_EQ(Value({2}, Measurable::pd), 6.0f);
  EXPECT_FLOAT_EQ(Value({3}, Measurable::current), 0.2f);
}

TEST_F(ReadingTableTest, ReadingsFollowTheNodesAfterAWireIsMade) {
  Build(Circuit());
  // A wire across R2 merges its two nodes (and renumbers the ones after): R2 reads 0 and
  // R1 the full 12 V.
  Term(2, 0)->ConnectTo(Term(2, 1));
  EXPECT_FLOAT_EQ(Value({2}, Measurable::pd), 0.0f);
  EXPECT_FLOAT_EQ(Value({1}, Measurable::pd), 12.0f);
  EXPECT_FLOAT_EQ(Value({1}, Measurable::current), 0.12f);
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
