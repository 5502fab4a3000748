#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "electrical/SampleReadings.h"
#include "electrical/components/Source.h"
#include "electrical/components/Switch.h"
#include "electrical/model/Terminal.h"
#include "engine/runtime/Player.h"
#include "tests/electrical/CircuitTest.h"
#include "tests/support/CaseName.h"

namespace Quorvanta::Electrical::testing {
namespace {

// One circuit: its parts in order (a "Switch" gets a wire across its terminals, so it is
// closed), the wires between terminals, and what each switch must carry.
struct SwitchCase {
  std::string name;
  float volts;
  struct Part {
    std::string type, name;
    float ohms;
  };
  std::vector<Part> parts;  // after the source, which is node 0
  std::vector<std::pair<std::vector<int32_t>, std::vector<int32_t>>> wires;
  std::map<std::string, double> switchAmps;

  friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }
};

class SwitchCurrentTest : public CircuitTest, public ::testing::WithParamInterface<SwitchCase> {
 protected:
  void BuildCase(const SwitchCase& c) {
    Definition d;
    d.Source("V", c.volts);
    for (size_t i = 0; i < c.parts.size(); ++i) {
      const SwitchCase::Part& part = c.parts[i];
      if (part.type == "ElectricalComponent") {
        d.Resistor(part.name, part.ohms);
      } else {
        d.Node(part.type, part.name);
      }
      if (part.type == "Switch") {
        const auto top = static_cast<int32_t>(i + 1);
        d.Wire({top, 0}, {top, 1});
      }
    }
    for (const auto& [a, b] : c.wires)
      d.Wire(a, b);
    Build(d);
    ASSERT_TRUE(controller->systemReady);
    controller->UpdateElectricalPropertiesImmediately();
  }

  // Kirchhoff's current law on the solved circuit. A junction is a set of terminals
  // joined by wires (a switch's contacts are not counted as a wire). What the resistive
  // parts and the sources take out of the junctions of one circuit node adds up to 0, and
  // cutting a closed switch, what they take out of the junctions on one side of it is the
  // switch's current. Each resistive part reads its pd and pd / R.
  void ExpectKirchhoff() {
    std::map<const Terminal*, size_t> index;
    std::vector<size_t> root;
    for (const auto& t : controller->allTerminals) {
      index.emplace(t.get(), root.size());
      root.push_back(root.size());
    }
    const auto find = [&root](size_t i) {
      while (root[i] != i)
        i = root[i] = root[root[i]];
      return i;
    };
    for (const auto& t : controller->allTerminals) {
      const std::shared_ptr<Locale> owner = t->parent.lock();
      for (const auto& link : t->connections()) {
        const auto* other = dynamic_cast<const Terminal*>(link.get());
        if (other == nullptr || index.count(other) == 0) continue;
        if (dynamic_cast<Switch*>(owner.get()) && other->parent.lock() == owner) continue;
        root[find(index[t.get()])] = find(index[other]);
      }
    }
    struct Contact {
      size_t a, b;
      double amps;
      std::string name;
    };
    std::map<size_t, double> leaving;
    std::vector<Contact> contacts;
    double scale = 0.0;
    std::vector<std::shared_ptr<Locale>> parts = controller->allComponents;
    for (const auto& source : controller->allSources) {
      if (std::find(parts.begin(), parts.end(), source) == parts.end()) parts.push_back(source);
    }
    for (const auto& node : parts) {
      auto* part = dynamic_cast<ElectricalComponent*>(node.get());
      if (part == nullptr) continue;
      SCOPED_TRACE(part->name);
      const std::shared_ptr<Terminal> t0 = part->terminal(0);
      const std::shared_ptr<Terminal> t1 = part->terminal(1);
      ASSERT_TRUE(t0 && t1);
      const size_t j0 = find(index.at(t0.get()));
      const size_t j1 = find(index.at(t1.get()));
      const double amps = Value(Path(*part), Measurable::current);
      if (dynamic_cast<Switch*>(part) != nullptr) {
        if (t0->IsConnectedTo(t1.get())) {
          contacts.push_back({j0, j1, amps, part->name});
        } else {
          EXPECT_EQ(amps, 0.0) << "open contacts carry nothing";
        }
        continue;
      }
      double into = 0.0;  // out of junction j0 into the part
      if (part->isSource()) {
        into = -amps;
      } else {
        const double v0 = V(t0), v1 = V(t1);
        const double ohms = Value(Path(*part), Measurable::resistance);
        into = (v0 - v1) / ohms;
        EXPECT_NEAR(Value(Path(*part), Measurable::pd), std::fabs(v0 - v1),
                    1e-6 * std::fabs(v0 - v1) + 1e-9);
        EXPECT_NEAR(amps, std::fabs(into), 1e-6 * std::fabs(into) + 1e-12) << "I = pd / R";
      }
      leaving[j0] += into;
      leaving[j1] -= into;
      scale = std::max(scale, std::fabs(into));
    }
    const double tolerance = 1e-5 * scale + 1e-9;
    // The junctions reached from `start` over closed contacts, without contact `cut`.
    const auto side = [&contacts, &leaving](size_t start, size_t cut) {
      std::vector<size_t> reached{start};
      double sum = 0.0;
      for (size_t i = 0; i < reached.size(); ++i) {
        sum += leaving[reached[i]];
        for (size_t k = 0; k < contacts.size(); ++k) {
          if (k == cut) continue;
          for (const auto& [from, to] :
               {std::pair{contacts[k].a, contacts[k].b}, std::pair{contacts[k].b, contacts[k].a}}) {
            if (from == reached[i] &&
                std::find(reached.begin(), reached.end(), to) == reached.end())
              reached.push_back(to);
          }
        }
      }
      return sum;
    };
    for (const auto& [junction, sum] : leaving)
      EXPECT_NEAR(side(junction, contacts.size()), 0.0, tolerance) << "circuit node";
    for (size_t k = 0; k < contacts.size(); ++k) {
      EXPECT_NEAR(std::fabs(side(contacts[k].a, k)), contacts[k].amps, tolerance)
          << contacts[k].name;
    }
  }

  std::vector<int32_t> Path(const Locale& part) {
    const auto& tops = controller->locales;
    const auto it = std::find_if(tops.begin(), tops.end(),
                                 [&part](const auto& top) { return top.get() == &part; });
    return {static_cast<int32_t>(it - tops.begin())};
  }
  float V(const std::shared_ptr<Terminal>& t) {
    return SystemCalculator::GetPotentialAtTerminal(t.get());
  }
};

TEST_P(SwitchCurrentTest, SwitchesCarryWhatTheNodalSolveSendsThroughTheirContacts) {
  const SwitchCase& c = GetParam();
  BuildCase(c);
  ExpectKirchhoff();
  const std::vector<TechnicianReading> readings = TechnicianReadings(*controller);
  for (const auto& [name, amps] : c.switchAmps) {
    SCOPED_TRACE(name);
    const auto it = std::find_if(controller->locales.begin(), controller->locales.end(),
                                 [&name](const auto& top) { return top->name == name; });
    ASSERT_NE(it, controller->locales.end());
    const double property = Value(Path(**it), Measurable::current);
    EXPECT_NEAR(property, amps, 1e-5 * amps);
    const auto reading = std::find_if(readings.begin(), readings.end(), [&name](const auto& r) {
      return r.component == name && r.quantity == "current";
    });
    ASSERT_NE(reading, readings.end());
    EXPECT_NEAR(reading->value, amps, 1e-5 * amps);
    // The source answers for a switch of its circuit with the same current.
    const auto source = std::static_pointer_cast<Source>(At({0}));
    EXPECT_NEAR(source->GetCurrentThroughComponent(it->get()), amps, 1e-5 * amps);
  }
}

TEST_F(SwitchCurrentTest, AChangeoverSwitchCarriesTheCurrentOfTheOutItJoins) {
  // Common on the source; Out 1 feeds 100 ohm, Out 2 feeds 50 ohm.
  Definition d;
  d.Source("V", 12).Node("ChangeoverSwitch", "CO").Resistor("R100", 100).Resistor("R50", 50);
  d.Wire({0, 0}, {1, 0}).Wire({1, 1}, {2, 0}).Wire({2, 1}, {0, 1});
  d.Wire({1, 2}, {3, 0}).Wire({3, 1}, {0, 1});
  Build(d);
  ASSERT_TRUE(controller->systemReady);
  const std::vector<std::pair<StateName, float>> cases = {
      {StateName::normal, 0.12f}, {StateName::active, 0.24f}, {StateName::faulted, 0.0f}};
  for (const auto& [state, amps] : cases) {
    SCOPED_TRACE(static_cast<int>(state));
    At({1})->TransitionToState(state);
    engine::Player::Run(1);
    EXPECT_NEAR(Value({1}, Measurable::current), amps, 1e-6f);
  }
}

// Node 0 is the source; T0 is terminal 0 and the positive one.
INSTANTIATE_TEST_SUITE_P(
    Circuits, SwitchCurrentTest,
    ::testing::Values(
        // A closed switch feeding only switches and branches: the inner switch carries
        // what its two near-open branches draw, not the source's current.
        SwitchCase{"SwitchesOnlyLevelBeforeNearOpenBranches",
                   24.0f,
                   {{"Switch", "SW1", 0},
                    {"ElectricalComponent", "R80", 80},
                    {"Switch", "SW2", 0},
                    {"ElectricalComponent", "R10M", 1e7f},
                    {"ElectricalComponent", "R20M", 2e7f}},
                   {{{0, 0}, {1, 0}},
                    {{1, 1}, {2, 0}},
                    {{2, 1}, {0, 1}},
                    {{1, 1}, {3, 0}},
                    {{3, 1}, {4, 0}},
                    {{4, 1}, {0, 1}},
                    {{3, 1}, {5, 0}},
                    {{5, 1}, {0, 1}}},
                   {{"SW1", 0.3 + 3.6e-6}, {"SW2", 3.6e-6}}},
        // The sample's shape: a coil beside an open pressure switch (10 Mohm) with two
        // loads behind it, and a near-open part in series with a load.
        SwitchCase{"SeriesWithANearOpenElement",
                   24.0f,
                   {{"Switch", "Thermostat", 0},
                    {"ElectricalComponent", "Coil", 80},
                    {"PressureSwitch", "PS", 0},
                    {"ElectricalComponent", "Igniter", 48},
                    {"ElectricalComponent", "Valve", 48},
                    {"ElectricalComponent", "Leak", 1e7f},
                    {"ElectricalComponent", "Lamp", 48}},
                   {{{0, 0}, {1, 0}},
                    {{1, 1}, {2, 0}},
                    {{2, 1}, {0, 1}},
                    {{1, 1}, {3, 0}},
                    {{3, 1}, {4, 0}},
                    {{4, 1}, {0, 1}},
                    {{3, 1}, {5, 0}},
                    {{5, 1}, {0, 1}},
                    {{1, 1}, {6, 0}},
                    {{6, 1}, {7, 0}},
                    {{7, 1}, {0, 1}}},
                   {{"Thermostat", 0.3 + 24.0 / (1e7 + 48)}, {"PS", 0.0}}},
        // Branches of 1 ohm, 1 Mohm and (behind a second switch) 100 ohm.
        SwitchCase{"ParallelBranchesOfVeryDifferentResistance",
                   12.0f,
                   {{"Switch", "SW", 0},
                    {"ElectricalComponent", "R1", 1},
                    {"ElectricalComponent", "R1M", 1e6f},
                    {"Switch", "SWb", 0},
                    {"ElectricalComponent", "R100", 100}},
                   {{{0, 0}, {1, 0}},
                    {{1, 1}, {2, 0}},
                    {{2, 1}, {0, 1}},
                    {{1, 1}, {3, 0}},
                    {{3, 1}, {0, 1}},
                    {{1, 1}, {4, 0}},
                    {{4, 1}, {5, 0}},
                    {{5, 1}, {0, 1}}},
                   {{"SW", 12.0 + 1.2e-5 + 0.12}, {"SWb", 0.12}}},
        // A bridge, whose paths share parts in two orders: the bridging switch carries the
        // bridge current.
        SwitchCase{"MeshedBridge",
                   10.0f,
                   {{"Switch", "SW", 0},
                    {"ElectricalComponent", "R1", 100},
                    {"ElectricalComponent", "R2", 200},
                    {"Switch", "Bridge", 0},
                    {"ElectricalComponent", "R5", 50},
                    {"ElectricalComponent", "R3", 300},
                    {"ElectricalComponent", "R4", 150}},
                   {{{0, 0}, {1, 0}},
                    {{1, 1}, {2, 0}},
                    {{1, 1}, {3, 0}},
                    {{2, 1}, {4, 0}},
                    {{4, 1}, {5, 0}},
                    {{5, 1}, {3, 1}},
                    {{2, 1}, {6, 0}},
                    {{3, 1}, {7, 0}},
                    {{6, 1}, {0, 1}},
                    {{7, 1}, {0, 1}}},
                   {{"SW", 0.0584746}, {"Bridge", 0.0152542}}}),
    qv::test::CaseName{});

}  // namespace
}  // namespace Quorvanta::Electrical::testing
