#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "electrical/SystemCalculator.h"
#include "electrical/components/Switch.h"
#include "engine/runtime/Player.h"
#include "tests/electrical/CircuitTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

class MeterTest : public CircuitTest {};

// A node carrying plain potential and phase readings, as the voltmeter reads them.
std::shared_ptr<Locale> Probe(float volts, std::optional<float> degrees) {
  auto node = Locale::New();
  node->name = "probe";
  node->properties.insert_or_assign(Measurable::potential, PhysicalProperty::New(node, volts));
  if (degrees) {
    node->properties.insert_or_assign(Measurable::phase, PhysicalProperty::New(node, *degrees));
  }
  return node;
}

TEST_F(MeterTest, TheVoltmeterSignFollowsTheProbeOrder) {
  Definition d;
  d.Source("V", 12).Resistor("R", 100);
  d.Wire({0, 0}, {1, 0}).Wire({1, 1}, {0, 1});
  Build(d);
  EXPECT_FLOAT_EQ(SystemCalculator::GetPdAcrossTerminals(Term(0, 0).get(), Term(0, 1).get()), -12);
  EXPECT_FLOAT_EQ(SystemCalculator::GetPdAcrossTerminals(Term(0, 1).get(), Term(0, 0).get()), 12);
  // Through the component's own terminals: its current, signed by the probe order.
  EXPECT_FLOAT_EQ(
      SystemCalculator::GetCurrentThroughComponentTerminals(Term(1, 0).get(), Term(1, 1).get()),
      -0.12f);
  EXPECT_FLOAT_EQ(
      SystemCalculator::GetCurrentThroughComponentTerminals(Term(1, 1).get(), Term(1, 0).get()),
      0.12f);
  EXPECT_FLOAT_EQ(
      SystemCalculator::GetACThroughComponentTerminals(Term(1, 0).get(), Term(1, 1).get()), 0.12f);
  EXPECT_EQ(
      SystemCalculator::GetCurrentThroughComponentTerminals(Term(0, 0).get(), Term(1, 1).get()),
      0.0f);
}

TEST_F(MeterTest, PhasesDecideHowTheVoltmeterReads) {
  struct Case {
    float v0, p0, v1, p1, single, multi;
  };
  const std::vector<Case> cases = {
      {120, 0, 120, 120, 120, 120},  // across phases: |240 sin 120 / sqrt 3|
      {120, 60, 20, 60, 100, 100},   // one phase: the difference, unsigned
      {5, 0, 2, 0, -3, 3},           // no phases: signed
  };
  for (const Case& c : cases) {
    auto a = Probe(c.v0, c.p0);
    auto b = Probe(c.v1, c.p1);
    EXPECT_NEAR(SystemCalculator::GetPdAcrossTerminals(a.get(), b.get()), c.single, 1e-4f);
    EXPECT_NEAR(SystemCalculator::GetPdAcrossTerminalsMultiphase(a.get(), b.get()), c.multi, 1e-4f);
  }
  auto noPhase = Probe(50, std::nullopt);
  EXPECT_FLOAT_EQ(
      SystemCalculator::GetPdAcrossTerminalsMultiphase(noPhase.get(), Probe(20, 0).get()), 20.0f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Locale probe does not have either a potential or a phase property"));
}

// Two parts of 100 and 300 between the same two junctions, a source beside them, a
// closed and an open switch, and a terminal wired straight to a junction.
Definition Bench() {
  Definition d;
  d.Resistor("A", 100).Resistor("B", 300).Source("V", 5);
  d.Node("Switch", "Closed").Node("Switch", "Open").Node("Terminal", "Tap");
  d.Wire({0, 0}, {1, 0}).Wire({0, 1}, {1, 1});  // A parallel to B
  d.Wire({2, 0}, {0, 0}).Wire({2, 1}, {0, 1});  // the source across them too
  d.Wire({3, 0}, {3, 1});                       // the closed switch
  d.Wire({5}, {0, 0});                          // a bare wire from the tap to a junction
  return d;
}

TEST_F(MeterTest, TheOhmmeterFoldsThePathsBetweenItsProbes) {
  Build(Bench());
  const auto r = [&](const std::shared_ptr<Locale>& a, const std::shared_ptr<Locale>& b) {
    return SystemCalculator::GetResistance(a.get(), b.get());
  };
  EXPECT_FLOAT_EQ(r(Term(1, 0), Term(0, 1)), 75.0f);   // 100 || 300; the source path is ignored
  EXPECT_FLOAT_EQ(r(Term(0, 0), Term(0, 1)), 100.0f);  // one part's own terminals
  EXPECT_FLOAT_EQ(r(At({5}), Term(1, 0)), 0.0f);       // a bare wire
  EXPECT_FLOAT_EQ(r(Term(0, 0), Term(0, 0)), 0.0f);
  EXPECT_FLOAT_EQ(r(Term(3, 0), Term(3, 1)), 0.0f);                            // closed
  EXPECT_FLOAT_EQ(r(Term(4, 0), Term(4, 1)), SystemCalculator::kOpenCircuit);  // open
  EXPECT_FLOAT_EQ(r(Term(3, 0), Term(1, 1)), SystemCalculator::kOpenCircuit);  // no path
  EXPECT_TRUE(controller->paths.empty());  // the scratch list holds nothing afterwards
}

TEST_F(MeterTest, CapacitorsOnAPathAddInSeries) {
  Definition d;
  d.Node("ElectricalComponent", "C1", Definition::Property("capacitance", 10));
  d.Node("ElectricalComponent", "C2", Definition::Property("capacitance", 10));
  d.Resistor("R", 10).Resistor("Loose", 10);
  d.Wire({0, 1}, {1, 0});
  Build(d);
  const auto c = [&](const std::shared_ptr<Locale>& a, const std::shared_ptr<Locale>& b) {
    return SystemCalculator::GetCapacitanceAcrossTerminals(a.get(), b.get());
  };
  EXPECT_FLOAT_EQ(c(Term(0, 0), Term(1, 1)).value_or(-1), 5.0f);
  EXPECT_EQ(c(Term(2, 0), Term(2, 1)), std::numeric_limits<float>::infinity());  // no capacitor
  EXPECT_EQ(c(Term(2, 0), Term(3, 0)), std::nullopt);                            // no path
}

TEST_F(MeterTest, ReadingsBeforeTheFirstSolveAndOfTheFrequency) {
  auto part = Locale::New<ElectricalComponent>();
  EXPECT_EQ(SystemCalculator::GetPotentialAtTerminal(part->terminal(0).get()), 0.0f);
  EXPECT_EQ(SystemCalculator::GetPdForComponent(part.get()), 0.0f);
  part->properties.insert_or_assign(Measurable::frequency, PhysicalProperty::New(part, 60.0f));
  EXPECT_EQ(SystemCalculator::GetFrequency(part->terminal(0).get(), part->terminal(1).get()),
            60.0f);
  auto other = Locale::New<ElectricalComponent>();
  EXPECT_EQ(SystemCalculator::GetFrequency(part->terminal(0).get(), other->terminal(1).get()),
            0.0f);
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
