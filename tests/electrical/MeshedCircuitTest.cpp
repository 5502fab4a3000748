#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "electrical/SampleReadings.h"
#include "electrical/SystemCalculator.h"
#include "electrical/components/Source.h"
#include "electrical/components/Switch.h"
#include "electrical/network/ResistorNetwork.h"
#include "engine/core/Log.h"
#include "tests/electrical/CircuitTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

using Path = ResistorNetwork::ComponentPath;

// The fold as plain list operations: intersect by scanning, remove, drop empty paths,
// group by first component, recurse.
ResistorNetwork ReferenceFold(std::vector<Path> paths) {
  ResistorNetwork network;
  if (paths.size() == 1) {
    for (const auto& c : paths.front())
      network.seriesResistors.push_back(c);
    return network;
  }
  if (paths.empty()) return network;
  Path common;
  for (const auto& c : paths.front()) {
    if (std::find(common.begin(), common.end(), c) != common.end()) continue;
    bool everywhere = true;
    for (const auto& p : paths)
      everywhere = everywhere && std::find(p.begin(), p.end(), c) != p.end();
    if (everywhere) common.push_back(c);
  }
  for (const auto& c : common) {
    network.seriesResistors.push_back(c);
    for (auto& p : paths) {
      const auto it = std::find(p.begin(), p.end(), c);
      if (it != p.end()) p.erase(it);
    }
  }
  std::erase_if(paths, [](const Path& p) { return p.empty(); });
  std::vector<std::vector<Path>> groups;
  std::vector<ElectricalComponent*> heads;
  for (auto& p : paths) {
    const auto it = std::find(heads.begin(), heads.end(), p.front().get());
    if (it == heads.end()) {
      heads.push_back(p.front().get());
      groups.emplace_back().push_back(std::move(p));
    } else {
      groups[static_cast<size_t>(it - heads.begin())].push_back(std::move(p));
    }
  }
  for (auto& g : groups)
    network.networks.push_back(ReferenceFold(std::move(g)));
  return network;
}

std::string Describe(const ResistorNetwork& network) {
  std::string text = "(";
  for (const auto& c : network.seriesResistors)
    text += c.lock()->name + " ";
  for (const auto& branch : network.networks)
    text += "[" + Describe(branch) + "]";
  return text + ")";
}

TEST(FoldTest, EqualsThePlainListFoldOnRandomPathSets) {
  std::mt19937 random(77);
  std::vector<std::shared_ptr<ElectricalComponent>> parts;
  for (int i = 0; i < 9; ++i) {
    auto part = Locale::New<ElectricalComponent>();
    part->name = std::string(1, static_cast<char>('a' + i));
    parts.push_back(part);
  }
  for (int trial = 0; trial < 400; ++trial) {
    std::vector<Path> paths(1 + random() % 7);
    for (auto& p : paths) {
      // Distinct parts in a random order, often sharing a prefix with the path before.
      std::vector<size_t> order(parts.size());
      for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
      std::shuffle(order.begin(), order.end(), random);
      const size_t length = random() % 6;
      for (size_t i = 0; i < length; ++i)
        p.push_back(parts[order[i]]);
    }
    for (size_t i = 1; i < paths.size(); ++i) {
      if (random() % 2 == 0 || paths[i - 1].empty()) continue;
      // The first part of the previous path, then the rest of this one without it.
      Path shared{paths[i - 1].front()};
      for (const auto& c : paths[i])
        if (c != shared.front()) shared.push_back(c);
      paths[i] = shared;
    }
    if (std::all_of(paths.begin(), paths.end(), [](const Path& p) { return p.empty(); })) continue;
    EXPECT_EQ(Describe(ResistorNetwork::Fold(paths)), Describe(ReferenceFold(paths)))
        << "trial " << trial;
  }
}

// Path sensing as plain recursion over the live model: every simple path from the start
// to a node with senseOut, depth first in connection order.
void ReferenceSense(Locale& at, Locale::Path path, bool includeSources,
                    std::vector<Locale::Path>& found) {
  for (const auto& visited : path)
    if (visited.get() == &at) return;
  if (at.traceEntry() != nullptr && (path.empty() || path.back().get() != at.traceEntry())) return;
  if (at.senseOut) {
    found.push_back(path);
    return;
  }
  if (at.traceEndsHere()) return;
  path.push_back(at.shared_from_this());
  const std::shared_ptr<Locale> parent = at.parent.lock();
  const bool throughSource = !includeSources && parent && parent->isSource();
  for (const auto& c : at.connections()) {
    if (path.size() > 1 && (c == path[path.size() - 2] || throughSource)) continue;
    if (parent && c->parent.lock() == parent) continue;
    ReferenceSense(*c, path, includeSources, found);
  }
}

class PathSensingTest : public CircuitTest {};

TEST_F(PathSensingTest, SensedPathsAreThoseOfThePlainRecursionInTheSameOrder) {
  std::mt19937 random(5);
  int compared = 0;
  for (int trial = 0; trial < 60; ++trial) {
    Definition d;
    const int parts = 3 + static_cast<int>(random() % 5);
    for (int i = 0; i < parts; ++i) {
      const unsigned kind = random() % 6;
      if (kind == 0) {
        d.Source("S" + std::to_string(i), 12);
      } else if (kind == 1) {
        d.Node("Switch", "W" + std::to_string(i));
      } else {
        d.Resistor("R" + std::to_string(i), 10);
      }
    }
    const int wires = parts + static_cast<int>(random() % (2 * parts));
    for (int w = 0; w < wires; ++w) {
      d.Wire({static_cast<int32_t>(random() % parts), static_cast<int32_t>(random() % 2)},
             {static_cast<int32_t>(random() % parts), static_cast<int32_t>(random() % 2)});
    }
    Build(d);
    for (int probe = 0; probe < 4; ++probe) {
      const auto start =
          Term(static_cast<int32_t>(random() % parts), static_cast<int32_t>(random() % 2));
      const auto end =
          Term(static_cast<int32_t>(random() % parts), static_cast<int32_t>(random() % 2));
      if (!start || !end || start == end) continue;
      const bool includeSources = random() % 2 == 0;
      std::vector<Locale::Path> sensed;
      end->SetSenseOut(engine::Delegate<const Locale::Path&>(
          [&sensed](const Locale::Path& path) { sensed.push_back(path); }));
      start->SenseIn(includeSources);
      std::vector<Locale::Path> expected;
      const std::shared_ptr<Locale> parent = start->parent.lock();
      for (const auto& c : start->connections()) {
        if (parent && c->parent.lock() == parent) continue;
        ReferenceSense(*c, Locale::Path{start}, includeSources, expected);
      }
      end->ClearSenseOut();
      ASSERT_EQ(sensed, expected) << "trial " << trial << ", probe " << probe;
      compared += sensed.empty() ? 0 : 1;
    }
  }
  EXPECT_GT(compared, 30);
}

// Resistor circuits between numbered junctions: junction 0 is the source's first
// terminal, -1 its second. Each junction is wired to the first terminal that reached it.
class MeshedCircuitTest : public CircuitTest {
 protected:
  MeshedCircuitTest() { definition.Source("V", 12); }

  int32_t Resistor(int a, int b, float ohms) {
    const auto index = static_cast<int32_t>(definition.nodes.size());
    definition.Resistor("R" + std::to_string(index), ohms);
    resistors.push_back(index);
    Join(a, index, 0);
    Join(b, index, 1);
    return index;
  }
  void Join(int junction, int32_t node, int32_t terminal) {
    std::vector<int32_t> anchor{0, junction < 0 ? 1 : 0};
    if (junction > 0) {
      if (static_cast<size_t>(junction) >= anchors.size()) anchors.resize(junction + 1);
      if (anchors[junction].empty()) {
        anchors[junction] = {node, terminal};
        return;
      }
      anchor = anchors[junction];
    }
    definition.Wire(anchor, {node, terminal});
  }

  // The potential of a terminal in the solve's own (double) solution.
  double Solved(int32_t top, int32_t terminal) {
    const int32_t node = Term(top, terminal)->node;
    const auto& rows = controller->MNANodeIndices;
    const auto it = std::find(rows.begin(), rows.end(), node);
    return it == rows.end() ? 0.0 : controller->MNASolution[static_cast<size_t>(it - rows.begin())];
  }

  // Every resistor's share in the source's readings against its pd and current in the
  // nodal solution: the solved float potentials, or with `solved` the double solution.
  void ExpectNodalShares(double relative, bool solved) {
    const auto source = As<Source>({0});
    ASSERT_NE(source, nullptr);
    for (const int32_t r : resistors) {
      SCOPED_TRACE("resistor " + std::to_string(r));
      const double nodal =
          solved ? std::fabs(Solved(r, 0) - Solved(r, 1)) : std::fabs(V(r, 0) - V(r, 1));
      const double ohms = Value({r}, Measurable::resistance);
      EXPECT_NEAR(source->GetPdForComponent(At({r}).get()), nodal, relative * nodal);
      EXPECT_NEAR(source->GetCurrentThroughComponent(At({r}).get()), nodal / ohms,
                  relative * nodal / ohms);
    }
  }

  // The technician's readings: each resistor's voltage and current are its nodal pd and
  // pd / R, and the switch `name` (if any) carries `amps`.
  void ExpectReadings(const std::string& name, double amps) {
    bool sawSwitch = name.empty();
    const std::vector<TechnicianReading> readings = TechnicianReadings(*controller);
    for (size_t i = 0; i + 1 < readings.size(); i += 2) {
      const TechnicianReading& volts = readings[i];
      const TechnicianReading& current = readings[i + 1];
      ASSERT_EQ(volts.component, current.component);
      if (volts.component == name) {
        sawSwitch = true;
        EXPECT_NEAR(current.value, amps, 1e-6 * amps);
        continue;
      }
      if (volts.component[0] != 'R') continue;
      const int32_t r = std::stoi(volts.component.substr(1));
      const double nodal = std::fabs(V(r, 0) - V(r, 1));
      EXPECT_NEAR(volts.value, nodal, 1e-6 * nodal) << volts.component;
      EXPECT_NEAR(current.value, nodal / Value({r}, Measurable::resistance),
                  1e-6 * nodal / Value({r}, Measurable::resistance))
          << volts.component;
    }
    EXPECT_TRUE(sawSwitch);
  }

  // A closed switch from the source's first terminal to junction 1.
  void FeedThroughASwitch() {
    definition.Node("Switch", "SW");
    definition.Wire({0, 0}, {1, 0}).Wire({1, 0}, {1, 1});
    anchors.resize(2);
    anchors[1] = {1, 1};
  }

  Definition definition;
  std::vector<int32_t> resistors;
  std::vector<std::vector<int32_t>> anchors;
};

TEST_F(MeshedCircuitTest, ATenByTenMeshTakesItsSharesFromTheNodalSolve) {
  // A switch feeds the mesh's corner; the opposite corner returns through 1 ohm.
  constexpr int kSide = 10;
  FeedThroughASwitch();
  const auto at = [](int row, int column) { return 1 + row * kSide + column; };
  for (int r = 0; r < kSide; ++r) {
    for (int c = 0; c < kSide; ++c) {
      if (c + 1 < kSide) Resistor(at(r, c), at(r, c + 1), 10.0f + static_cast<float>((r + c) % 7));
      if (r + 1 < kSide) Resistor(at(r, c), at(r + 1, c), 20.0f + static_cast<float>(c % 5));
    }
  }
  Resistor(at(kSide - 1, kSide - 1), -1, 1.0f);
  engine::LogCapture log;
  Build(definition);
  ASSERT_TRUE(controller->systemReady);
  const auto source = As<Source>({0});
  EXPECT_FALSE(source->folded());
  EXPECT_EQ(
      log.Count(engine::LogLevel::Warning, "the circuit of source \"V\" is too meshed to fold"),
      1u);
  ExpectNodalShares(1e-6, false);
  // The switch carries the whole source current.
  const float delivered = Value({0}, Measurable::current);
  EXPECT_GT(delivered, 0.0f);
  EXPECT_NEAR(source->GetCurrentThroughComponent(At({1}).get()), delivered, 1e-6 * delivered);
  EXPECT_NEAR(Value({1}, Measurable::current), delivered, 1e-6 * delivered);
  ExpectReadings("SW", delivered);
  // The ohmmeter from the mesh's corner to the source's return reads the rest of the
  // circuit: 12 V over the delivered current.
  const float ohms = SystemCalculator::GetResistance(Term(1, 1).get(), Term(0, 1).get());
  EXPECT_NEAR(ohms, 12.0f / delivered, 1e-5 * ohms);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "a meter's circuit is too meshed"), 1u);
  // Neither a values solve nor more readings log again.
  controller->UpdateElectricalPropertiesImmediately();
  SystemCalculator::GetResistance(Term(1, 1).get(), Term(0, 1).get());
  TechnicianReadings(*controller);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "too meshed"), 2u);
}

TEST_F(MeshedCircuitTest, ATwoThousandNodeLadderFoldsAndMatchesTheNodalSolve) {
  // Rails of 1 ohm, rungs of 1000 ohm. (No switch: a closed switch's bypass wire doubles
  // the paths behind it, and the fold then holds that part twice, by its own rules.)
  constexpr int kNodes = 2000;
  for (int j = 0; j + 2 < kNodes; ++j) {
    Resistor(j, j + 1, 1.0f);
    Resistor(j + 1, -1, 1000.0f);
  }
  engine::LogCapture log;
  Build(definition);
  ASSERT_TRUE(controller->systemReady);
  EXPECT_EQ(controller->nodes.size(), static_cast<size_t>(kNodes));
  const auto source = As<Source>({0});
  EXPECT_TRUE(source->folded());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "too meshed"), 0u);
  ExpectReadings("", 0.0);
  // The network's current is the solved source current; its single-precision shares,
  // 2,000 levels deep, stay close to the solve.
  const float delivered = Value({0}, Measurable::current);
  EXPECT_NEAR(source->GetCurrentThroughComponent(source.get()), delivered, 1e-5 * delivered);
  ExpectNodalShares(2e-4, true);
}

TEST_F(MeshedCircuitTest, ADefinitionPastTheMemoryLimitIsRefusedBeforeTheBuild) {
  for (int j = 0; j < 200; ++j)
    Resistor(j, j + 1, 10.0f);
  Resistor(200, -1, 10.0f);
  controller->maxModelBytes = 1 << 20;  // 201 resistors need more than 1 MB
  engine::LogCapture log;
  Build(definition);
  EXPECT_FALSE(controller->systemReady);
  EXPECT_TRUE(controller->locales.empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "EMS System data is too large to build"), 1u);
  // Within the limit the same definition builds.
  controller->maxModelBytes = 0;
  Build(definition);
  EXPECT_TRUE(controller->systemReady);
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
