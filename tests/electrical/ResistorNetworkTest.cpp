/*
 * Checks how lists of parts fold into a network of series parts and parallel branches, and how
 * voltage and current are then shared out. The first tests hand paths straight to
 * ResistorNetwork::Fold; the later ones describe parts and wires in a Definition, call Build and
 * read the network that the Source holds. Resistance can be read right after folding, but shares
 * and currents are read after UpdateElectricalProperties has distributed a voltage.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "electrical/components/Source.h"
#include "electrical/components/Switch.h"
#include "electrical/network/ResistorNetwork.h"
#include "engine/runtime/Player.h"
#include "tests/electrical/CircuitTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

using Path = ResistorNetwork::ComponentPath;

std::shared_ptr<ElectricalComponent> Part(const std::string& name, float ohms) {
  auto part = Locale::New<ElectricalComponent>();
  part->name = name;
  part->GetProperty(Measurable::resistance)->SetValue(ohms);
  return part;
}

class ResistorNetworkTest : public CircuitTest {};

// Parts common to the paths become series parts, and what remains of each path becomes a parallel
// branch. With s = 10 and x = y = 20 the branches make 10 ohm, so 100 V drives 100 / 20 = 5 A: s
// drops 50 V and each branch sees the other 50 V. Three branches of 30 share no part, so each sees
// the full 30 V.
TEST_F(ResistorNetworkTest, SeriesAndParallelSharesFollowTheDividerRule) {
  struct Case {
    std::string name;
    float resistance, distributed, current;
    // Expected volts per series part and per branch, in the order of seriesPds and networkPds; an
    // empty list means the level has no such members.
    std::vector<float> seriesShares, branchShares;
  };
  auto a = Part("a", 10), b = Part("b", 30);
  auto s = Part("s", 10), x = Part("x", 20), y = Part("y", 20);
  auto p = Part("p", 30), q = Part("q", 30), r = Part("r", 30);
  const std::vector<std::pair<std::vector<Path>, Case>> cases = {
      {{{a, b}}, {"10 and 30 in series", 40, 120, 3, {30, 90}, {}}},
      {{{s, x}, {s, y}}, {"10 before two branches of 20", 20, 100, 5, {50}, {50, 50}}},
      {{{p}, {q}, {r}}, {"three branches of 30", 10, 30, 3, {}, {30, 30, 30}}},
      // Two paths that differ only by a wire hold the same parts: a plain series level.
      {{{a, b}, {a, b}}, {"the same parts twice", 40, 120, 3, {30, 90}, {}}},
  };
  for (const auto& [paths, c] : cases) {
    SCOPED_TRACE(c.name);
    ResistorNetwork network = ResistorNetwork::Fold(paths);
    EXPECT_FLOAT_EQ(network.resistance(), c.resistance);
    network.UpdateElectricalProperties(c.distributed);
    ASSERT_EQ(network.seriesPds.size(), c.seriesShares.size());
    for (size_t i = 0; i < c.seriesShares.size(); ++i)
      EXPECT_FLOAT_EQ(network.seriesPds[i], c.seriesShares[i]);
    ASSERT_EQ(network.networkPds.size(), c.branchShares.size());
    for (size_t i = 0; i < c.branchShares.size(); ++i)
      EXPECT_FLOAT_EQ(network.networkPds[i], c.branchShares[i]);
    EXPECT_FLOAT_EQ(network.current(), c.current);
  }
}

TEST_F(ResistorNetworkTest, PartsAreFoundInTheirBranch) {
  auto s = Part("s", 10), x = Part("x", 20), y = Part("y", 60), outside = Part("o", 1);
  ResistorNetwork network = ResistorNetwork::Fold({{s, x}, {s, y}});
  network.UpdateElectricalProperties(100);  // 10 + 15: s takes 40, the branches 60
  // value_or(-1) turns a part that was not found into a failed comparison instead of a read of an
  // empty optional. y carries 60 V / 60 ohm = 1 A of the 4 A total; x carries the other 3 A.
  EXPECT_FLOAT_EQ(network.GetPdForComponent(s.get()).value_or(-1), 40.0f);
  EXPECT_FLOAT_EQ(network.GetPdForComponent(y.get()).value_or(-1), 60.0f);
  EXPECT_FLOAT_EQ(network.GetCurrentThroughComponent(y.get()).value_or(-1), 1.0f);
  EXPECT_FLOAT_EQ(network.GetCurrentThroughComponent(s.get()).value_or(-1), 4.0f);
  EXPECT_EQ(network.GetPdForComponent(outside.get()), std::nullopt);
  EXPECT_EQ(network.GetCurrentThroughComponent(outside.get()), std::nullopt);
}

TEST_F(ResistorNetworkTest, CommonPartsKeepTheOrderOfTheFirstPath) {
  auto a = Part("a", 1), b = Part("b", 1), c = Part("c", 1), d = Part("d", 1);
  // a is missing from the second path and d from the first and third, so b and c remain. b stands
  // twice in the first path but is listed once.
  const Path common = ResistorNetwork::IntersectBranches({{a, b, c, b}, {c, d, b}, {b, a, c}});
  EXPECT_EQ(common, (Path{b, c}));
  EXPECT_TRUE(ResistorNetwork::IntersectBranches({}).empty());
}

TEST_F(ResistorNetworkTest, SwitchesFollowTheFirstOtherPartOfTheirLevelOrTheSource) {
  auto source = Source::WithVoltage("V", 12);
  auto s1 = Locale::New<Switch>(), s2 = Locale::New<Switch>();
  auto lamp = Part("lamp", 120);
  // The returned network is discarded: what counts is the dependency left on the switches. s1
  // precedes the lamp and s2 follows it, yet both take its current.
  ResistorNetwork::Fold({{s1, lamp, s2}}, source.get());
  EXPECT_EQ(s1->currentDependant(), lamp->GetProperty(Measurable::current));
  EXPECT_EQ(s2->currentDependant(), lamp->GetProperty(Measurable::current));

  auto alone = Locale::New<Switch>();
  ResistorNetwork::Fold({{alone}}, source.get());
  EXPECT_EQ(alone->currentDependant(), source->GetProperty(Measurable::current));
  // Without a source (the ohmmeter's folding) no dependency is set.
  auto untouched = Locale::New<Switch>();
  ResistorNetwork::Fold({{untouched, lamp}});
  EXPECT_EQ(untouched->currentDependant(), nullptr);
}

TEST_F(ResistorNetworkTest, ASourceTracesItsCircuitOncePerBuild) {
  // 50 ohm in series with two parallel 100 ohm parts.
  Definition d;
  d.Source("V", 12).Resistor("S", 50).Resistor("P1", 100).Resistor("P2", 100);
  d.Wire({0, 0}, {1, 0}).Wire({1, 1}, {2, 0}).Wire({1, 1}, {3, 0});
  d.Wire({2, 1}, {0, 1}).Wire({3, 1}, {0, 1});
  Build(d);
  auto source = As<Source>({0});
  ASSERT_NE(source, nullptr);
  const ResistorNetwork& network = source->network;
  ASSERT_EQ(network.seriesResistors.size(), 1u);
  EXPECT_EQ(network.seriesResistors[0].lock(), At({1}));
  ASSERT_EQ(network.networks.size(), 2u);
  EXPECT_FLOAT_EQ(network.resistance(), 100.0f);
  // 12 V across 50 + 50 ohm gives 0.12 A, so S and the parallel pair take 6 V each, and P1 and P2
  // carry 0.06 A each.
  EXPECT_FLOAT_EQ(source->GetPdForComponent(At({1}).get()), 6.0f);
  EXPECT_FLOAT_EQ(source->GetPdForComponent(At({3}).get()), 6.0f);
  EXPECT_FLOAT_EQ(source->GetCurrentThroughComponent(source.get()), 0.12f);
  EXPECT_FLOAT_EQ(source->GetCurrentThroughComponent(At({2}).get()), 0.06f);
  // The source answers 0 for a null part, whereas the network's own lookup reports an unknown part
  // as nullopt.
  EXPECT_EQ(source->GetPdForComponent(nullptr), 0.0f);
}

TEST_F(ResistorNetworkTest, ASwitchInTheCircuitFollowsTheLampsCurrent) {
  // A closed switch (a wire across its terminals) in series with a 120 ohm lamp.
  Definition d;
  d.Source("V", 12).Node("Switch", "SW").Resistor("Lamp", 120);
  d.Wire({0, 0}, {1, 0}).Wire({1, 0}, {1, 1}).Wire({1, 1}, {2, 0}).Wire({2, 1}, {0, 1});
  Build(d);
  engine::Player::Run(1);
  EXPECT_FLOAT_EQ(Value({2}, Measurable::current), 0.1f);
  EXPECT_FLOAT_EQ(Value({1}, Measurable::current), 0.1f);
  // Opened, the lamp goes dark and the switch follows it.
  Term(1, 0)->Disconnect(Term(1, 1));
  engine::Player::Run(1);
  EXPECT_FLOAT_EQ(Value({2}, Measurable::current), 0.0f);
  EXPECT_FLOAT_EQ(Value({1}, Measurable::current), 0.0f);
}

TEST_F(ResistorNetworkTest, ACircuitWithoutAPathBuildsNoNetwork) {
  Definition d;
  d.Source("V", 12).Node("Switch", "SW").Resistor("Lamp", 120);
  d.Wire({0, 0}, {1, 0}).Wire({2, 1}, {0, 1});  // the switch does not reach the lamp
  Build(d);
  auto source = As<Source>({0});
  EXPECT_TRUE(source->network.seriesResistors.empty());
  EXPECT_TRUE(source->network.networks.empty());
  // No closed path leads through the switch, so no level was folded that could give it a current
  // to follow.
  EXPECT_EQ(As<Switch>({1})->currentDependant(), nullptr);
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
