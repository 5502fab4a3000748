/*
 * Answers meter-style questions about the electrical model: potential, voltage, current,
 * resistance, capacitance and frequency. Some answers come from the node potentials and source
 * currents that the controller keeps from its last solve, some from property values stored on the
 * components, and some from walking the wiring between two points. Resistance first tries direct
 * answers, then a trace folded into series and parallel parts, and falls back on a small nodal
 * solve when the trace hits its limits. The controller is reached through its shared instance and
 * must already hold a solution for the potential-based readings to mean anything; without one they
 * read 0.
 */
#include "electrical/SystemCalculator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "electrical/SystemController.h"
#include "electrical/components/Switch.h"
#include "electrical/model/ITerminals.h"
#include "electrical/model/Locale.h"
#include "electrical/model/PhysicalProperty.h"
#include "electrical/model/Terminal.h"
#include "electrical/network/PathWalker.h"
#include "electrical/network/SparseSystem.h"
#include "electrical/network/TracedNetwork.h"
#include "engine/core/Log.h"

namespace Quorvanta::Electrical {

namespace {

// A missing property reads as 0, which is why divisions by a resistance below first raise it to
// kMinimumResistance.
float ValueOf(const Locale& node, Measurable kind) {
  const std::shared_ptr<PhysicalProperty> property = node.GetProperty(kind);
  return property ? property->GetValue() : 0.0f;
}

// The component two nodes both belong to, or null.
std::shared_ptr<Locale> CommonParent(const Locale* a, const Locale* b) {
  if (a == nullptr || b == nullptr) return nullptr;
  // The parent link is weak, so it is locked before comparing. Two nodes without a living parent
  // do not count as sharing one.
  std::shared_ptr<Locale> parent = a->parent.lock();
  return parent && parent == b->parent.lock() ? parent : nullptr;
}

void ReportMeterCap() {
  SystemController* controller = SystemController::Instance();
  // The flag lives on the controller and is set before logging, so repeated meter readings do not
  // repeat the warning while it stays set.
  if (controller == nullptr || controller->meterTraceCapReported) return;
  controller->meterTraceCapReported = true;
  engine::Log::Warning(
      "Electrical model: a meter's circuit is too meshed to fold into series and parallel "
      "parts (the trace stopped at its limits); the reading comes from the nodal solution");
}

// Finds the shortest path (fewest nodes, the first on a tie) that holds a node with a
// capacitance property, keeping a copy only when a shorter one arrives.
class ShortestCapacitorPath : public PathWalker::Visitor {
 public:
  // The capacitance lookup is done once per node here, so that Push and Pop cost one array read
  // each. The walker is held by reference and must outlive this visitor.
  ShortestCapacitorPath(const PathWalker& walker, uint32_t target)
      : walker_(walker), target_(target), capacitor_(walker.size(), 0) {
    for (uint32_t i = 0; i < walker.size(); ++i)
      capacitor_[i] = walker.node(i).locale->GetProperty(Measurable::capacitance) ? 1 : 0;
  }
  void Push(uint32_t index) override { capacitorsOnPath_ += capacitor_[index]; }
  void Pop(uint32_t index) override { capacitorsOnPath_ -= capacitor_[index]; }
  bool Reached(uint32_t end) override {
    if (end != target_) return true;
    // Set for a path with no capacitor as well, so the caller can tell "no path at all" from "a
    // path, but no capacitor on it".
    any = true;
    const std::vector<uint32_t>& path = walker_.stack();
    if (capacitorsOnPath_ > 0 && path.size() < bound) {
      best = path;
      bound = path.size();
    }
    return true;
  }

  bool any = false;
  size_t bound = 1000000;
  std::vector<uint32_t> best;

 private:
  const PathWalker& walker_;
  uint32_t target_;
  std::vector<char> capacitor_;
  size_t capacitorsOnPath_ = 0;
};

}  // namespace

// Reads 0 for a null terminal, a missing solution or a node number outside the solved range, so 0
// may mean "not solved" as well as a real zero potential.
float SystemCalculator::GetPotentialAtTerminal(const Terminal* terminal) {
  if (terminal == nullptr) return 0.0f;
  const SystemController* controller = SystemController::Instance();
  if (controller == nullptr || !controller->nodePotentials) return 0.0f;
  const std::vector<float>& potentials = *controller->nodePotentials;
  if (terminal->node < 0 || static_cast<size_t>(terminal->node) >= potentials.size()) return 0.0f;
  return potentials[static_cast<size_t>(terminal->node)];
}

// A source reports its stored pd; other components get the magnitude of the difference between
// their first two solved potentials, and their own pd property is not consulted.
float SystemCalculator::GetPdForComponent(Locale* component) {
  if (component == nullptr) return 0.0f;
  if (component->isSource()) return ValueOf(*component, Measurable::pd);
  auto* withTerminals = dynamic_cast<ITerminals*>(component);
  if (withTerminals == nullptr) return 0.0f;
  const std::vector<std::shared_ptr<Terminal>> terminals = withTerminals->allTerminals();
  if (terminals.size() < 2) return 0.0f;
  return std::fabs(GetPotentialAtTerminal(terminals[0].get()) -
                   GetPotentialAtTerminal(terminals[1].get()));
}

// Uses the stored pd property, not the node potentials, so that property must be up to date. The
// resistance floor keeps a zero or absent resistance from dividing by zero.
float SystemCalculator::GetCurrentThroughComponent(Locale* component) {
  if (component == nullptr) return 0.0f;
  if (component->isSource()) return ValueOf(*component, Measurable::current);
  const float resistance =
      std::max(ValueOf(*component, Measurable::resistance), kMinimumResistance);
  return ValueOf(*component, Measurable::pd) / resistance;
}

float SystemCalculator::GetPdAcrossTerminals(const Locale* t0, const Locale* t1) {
  if (t0 == nullptr || t1 == nullptr) return 0.0f;
  const float v0 = ValueOf(*t0, Measurable::potential);
  const float v1 = ValueOf(*t1, Measurable::potential);
  const float p0 = ValueOf(*t0, Measurable::phase);
  const float p1 = ValueOf(*t1, Measurable::phase);
  // Only when both phases are 0 does the result keep a sign: 120 V at t0 and 0 V at t1 give -120.
  // The later cases return magnitudes.
  if (p0 == 0.0f && p1 == 0.0f) return v1 - v0;
  const float difference = p0 - p1;
  // Equal phases subtract as usual, and a NaN difference is treated the same way. With differing
  // phases the larger magnitude is returned, so 120 V and 100 V read 120.
  if (difference == 0.0f || std::isnan(difference)) return std::fabs(v1 - v0);
  return std::max(std::fabs(v0), std::fabs(v1));
}

float SystemCalculator::GetPdAcrossTerminalsMultiphase(const Locale* t0, const Locale* t1) {
  auto read = [](const Locale* node, float& v, float& p) {
    v = 0.0f;
    p = 0.0f;
    if (node == nullptr) return;
    const std::shared_ptr<PhysicalProperty> potential = node->GetProperty(Measurable::potential);
    const std::shared_ptr<PhysicalProperty> phase = node->GetProperty(Measurable::phase);
    // Both properties are needed. If either is absent the node counts as 0 V at phase 0 and an
    // error is logged; a null node gets the same values silently.
    if (!potential || !phase) {
      engine::Log::Error("Locale " + node->name +
                         " does not have either a potential or a phase property or both! "
                         "Cannot calculate pd.");
      return;
    }
    v = potential->GetValue();
    p = phase->GetValue();
  };
  float v0 = 0.0f;
  float p0 = 0.0f;
  float v1 = 0.0f;
  float p1 = 0.0f;
  read(t0, v0, p0);
  read(t1, v1, p1);
  // Equal phases need their own case because the sine below would be 0 and hide a real difference
  // in potential.
  if (p0 == p1) return std::fabs(v1 - v0);
  constexpr float kDegrees = 0.017453292f;
  constexpr float kSqrt3 = 1.7320508f;
  return std::fabs((v0 + v1) * std::sin(std::fabs(p1 - p0) * kDegrees) / kSqrt3);
}

// Tries the cheap answers first: null is open, the same node is 0, and two terminals of one
// component are answered from that component alone, ignoring anything wired in parallel outside
// it. Other pairs are traced through the wiring.
float SystemCalculator::GetResistance(Locale* t1, Locale* t2) {
  if (t1 == nullptr || t2 == nullptr) return kOpenCircuit;
  if (t1 == t2) return 0.0f;
  const std::shared_ptr<Locale> component = CommonParent(t1, t2);
  if (component && dynamic_cast<Terminal*>(t1) && dynamic_cast<Terminal*>(t2)) {
    // Switch is tested before the general component case because it is one too, and its reading
    // depends on whether its contacts join, not on a resistance property.
    if (dynamic_cast<Switch*>(component.get()) != nullptr) {
      return t1->IsConnectedTo(t2) ? 0.0f : kOpenCircuit;
    }
    if (dynamic_cast<ElectricalComponent*>(component.get()) != nullptr) {
      return ValueOf(*component, Measurable::resistance);
    }
  }
  // The mark on t2 has to be up while the walker is built and is cleared straight after, so that
  // it does not linger into later traces.
  t2->senseOut = true;
  PathWalker walker(*t1);
  t2->ClearSenseOut();
  const int64_t target = walker.IndexOf(t2);
  if (target < 0) return kOpenCircuit;
  // Paths that hold a source are left out; a bare wire reads 0 at once.
  const TracedNetwork traced = TracedNetwork::Trace(
      walker, static_cast<uint32_t>(target),
      [&walker](uint32_t i) { return walker.node(i).isSource; }, nullptr, true,
      TraceLimits::Current());
  // Checked before the cap, so a bare wire still reads 0 when the trace also ran into its limits.
  if (traced.bareWire) return 0.0f;
  // The nodal fallback needs node numbers, which are taken from terminals; when either end is not
  // a terminal the reading is open circuit.
  if (traced.capped) {
    ReportMeterCap();
    const auto* a = dynamic_cast<const Terminal*>(t1);
    const auto* b = dynamic_cast<const Terminal*>(t2);
    if (a == nullptr || b == nullptr) return kOpenCircuit;
    return GetNodalResistance(a->node, b->node);
  }
  if (!traced.network) return kOpenCircuit;
  return traced.network->resistance();
}

// Returns nullopt for a null end, or when the walk finds no path to t2. Reaching the walk's limits
// only logs a warning, and the shortest path found so far is still used.
std::optional<float> SystemCalculator::GetCapacitanceAcrossTerminals(Locale* t1, Locale* t2) {
  if (t1 == nullptr || t2 == nullptr) return std::nullopt;
  t2->senseOut = true;
  PathWalker walker(*t1);
  t2->ClearSenseOut();
  const int64_t target = walker.IndexOf(t2);
  if (target < 0) return std::nullopt;
  ShortestCapacitorPath visitor(walker, static_cast<uint32_t>(target));
  const TraceLimits limits = TraceLimits::Current();
  walker.Walk(visitor, false, limits.paths, limits.steps);
  if (walker.capped()) ReportMeterCap();
  if (!visitor.any) return std::nullopt;
  float reciprocal = 0.0f;
  // Capacitors in series add as reciprocals: 10 and 40 give 0.1 + 0.025 = 0.125, hence 8. With no
  // capacitor on any path the sum stays 0 and the float division gives infinity.
  for (const uint32_t i : visitor.best) {
    const Locale* node = walker.node(i).locale;
    if (dynamic_cast<const Terminal*>(node) != nullptr) continue;
    if (const std::shared_ptr<PhysicalProperty> c = node->GetProperty(Measurable::capacitance)) {
      reciprocal += 1.0f / c->GetValue();
    }
  }
  return 1.0f / reciprocal;
}

float SystemCalculator::GetCurrentThroughComponentTerminals(const Locale* t1, const Locale* t2) {
  const std::shared_ptr<Locale> component = CommonParent(t1, t2);
  if (!component) return 0.0f;
  const float current = ValueOf(*component, Measurable::current);
  // The sign follows the stored potentials: a 2 A component with t1 at 24 V and t2 at 0 V gives
  // -2, and equal potentials give +2.
  return ValueOf(*t1, Measurable::potential) > ValueOf(*t2, Measurable::potential) ? -current
                                                                                   : current;
}

float SystemCalculator::GetACThroughComponentTerminals(const Locale* t1, const Locale* t2) {
  // No sign is derived from the potentials here; the stored current is returned as it is.
  const std::shared_ptr<Locale> component = CommonParent(t1, t2);
  return component ? ValueOf(*component, Measurable::current) : 0.0f;
}

float SystemCalculator::GetFrequency(const Locale* l1, const Locale* l2) {
  const std::shared_ptr<Locale> component = CommonParent(l1, l2);
  return component ? ValueOf(*component, Measurable::frequency) : 0.0f;
}

// Applies Kirchhoff's current law: whatever the elements on the first terminal's side draw must
// arrive through the contacts. The direction is dropped at the end.
float SystemCalculator::GetCurrentThroughSwitch(const Switch& s) {
  const std::shared_ptr<Terminal> t0 = s.terminal(0);
  const SystemController* controller = SystemController::Instance();
  if (!t0 || controller == nullptr) return 0.0f;
  // The contacts: the switch's own terminals wired straight to its first one (a
  // changeover switch joins its common terminal to either out terminal).
  std::unordered_set<const Terminal*> contacts;
  for (const auto& link : t0->connections()) {
    const auto* t = dynamic_cast<const Terminal*>(link.get());
    if (t != nullptr && t != t0.get() && t->parent.lock().get() == &s) contacts.insert(t);
  }
  if (contacts.empty()) return 0.0f;
  // The terminals on t0's side: reachable over wires without the contacts.
  std::vector<const Terminal*> side{t0.get()};
  std::unordered_set<const Terminal*> seen{t0.get()};
  // The list grows while it is scanned, so it is walked by index; push_back could invalidate an
  // iterator.
  for (size_t i = 0; i < side.size(); ++i) {
    for (const auto& link : side[i]->connections()) {
      const auto* t = dynamic_cast<const Terminal*>(link.get());
      if (t == nullptr) continue;
      if (side[i] == t0.get() && contacts.count(t) != 0) continue;
      // With the two sides joined elsewhere, both belong to one set of terminals and the sum could
      // not tell the contacts' share from the other route's.
      if (contacts.count(t) != 0) return 0.0f;  // the sides are joined another way as well
      if (seen.insert(t).second) side.push_back(t);
    }
  }
  const std::vector<double>& solved = controller->sourceCurrents;
  double leaving = 0.0;
  for (const Terminal* t : side) {
    const std::shared_ptr<Locale> owner = t->parent.lock();
    const auto* part = dynamic_cast<const ElectricalComponent*>(owner.get());
    if (part == nullptr || part == &s || dynamic_cast<const Switch*>(part) != nullptr) continue;
    // Only the first two terminals take part. An element with both on this side is visited twice
    // and its two contributions cancel.
    const int position = part->terminal(0).get() == t ? 0 : part->terminal(1).get() == t ? 1 : -1;
    if (position < 0) continue;
    if (part->isSource()) {
      // The solved source current leaves the node at the first terminal.
      const auto& sources = controller->allSources;
      for (size_t i = 0; i < sources.size(); ++i) {
        // sourceCurrents is matched to allSources by index, so the two lists must keep the same
        // order; a source without a solved entry adds nothing.
        if (sources[i].get() != part || i >= solved.size()) continue;
        leaving += position == 0 ? solved[i] : -solved[i];
      }
      continue;
    }
    const std::shared_ptr<PhysicalProperty> r = part->GetProperty(Measurable::resistance);
    if (!r) continue;
    const float g = 1.0f / std::max(r->GetValue(), kMinimumResistance);
    const float here = GetPotentialAtTerminal(t);
    const float there = GetPotentialAtTerminal(part->terminal(position == 0 ? 1 : 0).get());
    // Current out of this side counts as positive. With a resistance above the floor, a 10 ohm
    // part from 24 V here to 0 V there adds 2.4 A.
    leaving += static_cast<double>(g) * (static_cast<double>(here) - there);
  }
  return static_cast<float>(std::fabs(leaving));
}

// Builds a conductance matrix for the nodes reachable from a, with b held at 0 V, and solves it
// for one ampere. Sources and switches contribute no link.
float SystemCalculator::GetNodalResistance(int32_t a, int32_t b) {
  if (a == b) return 0.0f;
  const SystemController* controller = SystemController::Instance();
  if (controller == nullptr || a < 0 || b < 0) return kOpenCircuit;
  // The conductances between circuit nodes, and the nodes a reaches through them.
  struct Link {
    int32_t p, q;
    double g;
  };
  std::vector<Link> links;
  std::unordered_map<int32_t, std::vector<size_t>> byNode;
  for (const auto& node : controller->allComponents) {
    const auto* part = dynamic_cast<const ElectricalComponent*>(node.get());
    if (part == nullptr || part->isSource() || dynamic_cast<const Switch*>(part) != nullptr)
      continue;
    const int32_t p = part->nodeOf(0);
    const int32_t q = part->nodeOf(1);
    const std::shared_ptr<PhysicalProperty> r = part->GetProperty(Measurable::resistance);
    // A part with both ends on one node cannot affect the result, and negative node numbers have
    // no place in the circuit.
    if (!r || p == q || p < 0 || q < 0) continue;
    links.push_back({p, q, 1.0f / std::max(r->GetValue(), kMinimumResistance)});
    byNode[p].push_back(links.size() - 1);
    byNode[q].push_back(links.size() - 1);
  }
  std::unordered_map<int32_t, size_t> row;  // b is the reference and has no row
  std::vector<int32_t> reached{a};
  std::unordered_set<int32_t> seen{a};
  bool joined = false;
  for (size_t i = 0; i < reached.size(); ++i) {
    // Rows are numbered in the order nodes are reached, so a gets row 0. Unreached nodes get none,
    // since they would leave the matrix singular.
    if (reached[i] != b) row.emplace(reached[i], row.size());
    for (const size_t l : byNode[reached[i]]) {
      const int32_t other = links[l].p == reached[i] ? links[l].q : links[l].p;
      joined = joined || other == b;
      if (seen.insert(other).second) reached.push_back(other);
    }
  }
  // Without a link to b the equations would have no reference potential, so this has to be settled
  // before the matrix is built.
  if (!joined) return kOpenCircuit;
  SparseSystem system;
  system.Reset(row.size());
  for (const Link& link : links) {
    const auto p = row.find(link.p);
    const auto q = row.find(link.q);
    // Testing one end is enough: the search follows links both ways, so either both ends were
    // reached or neither was.
    if (!seen.count(link.p)) continue;
    // Each link adds its conductance to the diagonal of its ends and subtracts it between them; a
    // link to b touches only the diagonal. Two 10 ohm parts between a and b give 0.1 + 0.1 = 0.2,
    // so one ampere yields 5 V, or 5 ohms.
    if (p != row.end()) system.Add(p->second, p->second, link.g);
    if (q != row.end()) system.Add(q->second, q->second, link.g);
    if (p != row.end() && q != row.end()) {
      system.Add(p->second, q->second, -link.g);
      system.Add(q->second, p->second, -link.g);
    }
  }
  // One ampere into a, out of b: the potential of a is the resistance.
  system.rhs(row.at(a)) = 1.0;
  // Every column must be eliminated before Solve is called; a column that fails ends the attempt
  // as an open circuit.
  for (size_t j = 0; j < row.size(); ++j) {
    if (!system.EliminateColumn(j)) return kOpenCircuit;
  }
  system.Solve();
  return static_cast<float>(system.solution()[row.at(a)]);
}

ResistorNetwork SystemCalculator::GetResistancesOfNetwork(
    const std::vector<ResistorNetwork::ComponentPath>& paths) {
  return ResistorNetwork::Fold(paths);
}

ResistorNetwork::ComponentPath SystemCalculator::IntersectBranches(
    const std::vector<ResistorNetwork::ComponentPath>& paths) {
  return ResistorNetwork::IntersectBranches(paths);
}

// Appends the path to the controller's shared list; without a controller it is dropped.
void SystemCalculator::ReturnResistanceSense(const Locale::Path& path) {
  if (SystemController* controller = SystemController::Instance())
    controller->paths.push_back(path);
}

}  // namespace Quorvanta::Electrical
