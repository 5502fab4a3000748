/*
 * Numbers the circuit nodes from the wiring and solves the modified nodal equations for their
 * potentials and the source currents. MakeGraph has to run first, since AnalyzeNetwork reads the
 * node list and the numbers it gave the terminals. AnalyzeNetwork lets FindParts split the nodes
 * into parts, gives rows to potentials and columns to source currents, fills the controller's
 * matrix and solves it. If that fails, Locate names the part at fault, which is marked in
 * unsolved_, and the system is built again without it. Lists cached between solves are checked
 * against the model generation and the numbering counter.
 */
#include "electrical/network/NetworkAnalysis.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_set>
#include <utility>

#include "electrical/SystemCalculator.h"
#include "electrical/SystemController.h"
#include "electrical/components/Source.h"
#include "electrical/components/Switch.h"
#include "electrical/components/VoltageControlledSource.h"
#include "electrical/definition/SystemDefinition.h"
#include "electrical/model/ElectricalProperties.h"
#include "electrical/model/PhysicalProperty.h"
#include "electrical/model/Terminal.h"
#include "electrical/network/KluSystem.h"
#include "electrical/network/SparseSystem.h"
#include "engine/core/Log.h"

namespace Quorvanta::Electrical {

// --- Numbering

void NetworkAnalysis::MakeGraph(SystemController& c) {
  // These two are cleared even when there is no source, while the nodes keep their old numbers.
  c.ignoreNodes.clear();
  c.singularMatrix = 0;
  if (c.allSources.empty()) return;
  c.nodes.clear();

  std::shared_ptr<Terminal> ground = c.FindGroundTerminal();
  // Without a ground terminal the second terminal of the first source takes its place, and its
  // indices are written to the system definition; an empty list stands for indices that were not
  // found.
  if (!ground) {
    if (auto first = std::dynamic_pointer_cast<ElectricalComponent>(c.allSources.front())) {
      ground = first->terminal(1);
    }
    if (ground && c.systemDefinition) {
      c.systemDefinition->groundTerminal =
          c.GetLocaleIndices(ground.get()).value_or(std::vector<int32_t>{});
    }
  }
  if (ground && c.systemDefinition) c.systemDefinition->GroundTerminalGuid(ground->guid);

  std::vector<std::shared_ptr<Terminal>> work;
  work.reserve(c.allTerminals.size() + 1);
  // Ground goes first so that its node gets number 0, which the solve holds at 0 V.
  if (ground) work.push_back(ground);
  for (const auto& t : c.allTerminals) {
    if (t && t != ground) work.push_back(t);
  }
  std::unordered_set<const Terminal*> numbered;
  numbered.reserve(work.size());
  for (const auto& first : work) {
    // A terminal reached from an earlier one has its number already, so a group of connected
    // terminals makes one node.
    if (numbered.count(first.get()) != 0) continue;
    std::vector<std::shared_ptr<Terminal>> joined = first->FindConnectedTerminals();
    // The number is the index the node is about to take in c.nodes, so it is read before the push.
    const auto number = static_cast<int32_t>(c.nodes.size());
    for (const auto& t : joined) {
      t->TerminalHasNode(t, number);
      numbered.insert(t.get());
    }
    c.nodes.push_back(CircuitNode{std::move(joined)});
  }
}

// --- The solve

const std::vector<const ElectricalComponent*>& NetworkAnalysis::Conductances(
    const SystemController& c) {
  // The kinds are looked up again only when the list of analysed components changed.
  bool same =
      sortedGeneration_ == c.modelGeneration() && sortedFrom_.size() == c.allComponents.size();
  // Both the order and the addresses must match. An address can be used again for a new component,
  // which is why the generation is compared as well.
  for (size_t i = 0; same && i < sortedFrom_.size(); ++i)
    same = sortedFrom_[i] == c.allComponents[i].get();
  if (same) return conductances_;
  sortedGeneration_ = c.modelGeneration();
  sortedFrom_.clear();
  conductances_.clear();
  resistances_.clear();
  storedResistance_.clear();
  for (const auto& node : c.allComponents) {
    sortedFrom_.push_back(node.get());
    const auto* component = dynamic_cast<const ElectricalComponent*>(node.get());
    if (component != nullptr && dynamic_cast<const Switch*>(component) == nullptr) {
      // The three lists grow together, so index i means the same component in conductances_,
      // resistances_ and storedResistance_.
      conductances_.push_back(component);
      // A component's properties are made with it, so its resistance is looked up once
      // per list rather than every solve.
      std::shared_ptr<PhysicalProperty> r = component->GetProperty(Measurable::resistance);
      const PhysicalProperty* read = r.get();
      // typeid compares the exact type: a property of a class derived from these two may compute
      // its value, so it is read through GetValue instead of the stored field.
      storedResistance_.push_back(read != nullptr && (typeid(*read) == typeid(Resistance) ||
                                                      typeid(*read) == typeid(PhysicalProperty)));
      resistances_.push_back(std::move(r));
    }
  }
  // Index i may now stand for another component, so the cached nodes and the last part search are
  // made invalid here.
  nodesNumbering_ = UINT64_MAX;
  joinedNodeCount_ = SIZE_MAX;
  return conductances_;
}

// Has to follow Conductances, whose list sets the order: the component at index 3 has its nodes at
// 6 and 7.
void NetworkAnalysis::CacheConductanceNodes() {
  if (nodesNumbering_ == Terminal::numberingChanges() &&
      conductanceNodes_.size() == 2 * conductances_.size())
    return;
  nodesNumbering_ = Terminal::numberingChanges();
  conductanceNodes_.resize(2 * conductances_.size());
  for (size_t i = 0; i < conductances_.size(); ++i) {
    conductanceNodes_[2 * i] = conductances_[i]->nodeOf(0);
    conductanceNodes_[2 * i + 1] = conductances_[i]->nodeOf(1);
  }
}

float NetworkAnalysis::ResistanceOf(size_t i) const {
  // The caller checks first that the property exists; a component without one holds null here.
  const PhysicalProperty* r = resistances_[i].get();
  return storedResistance_[i] != 0 ? r->value : r->GetValue();
}

// --- The parts

int32_t NetworkAnalysis::RowOf(int32_t node) const {
  // A node without a number, and one numbered beyond the last solve's nodes, gets -1 like a node
  // that has no row.
  if (node < 0 || static_cast<size_t>(node) >= rowOfNode_.size()) return -1;
  return rowOfNode_[static_cast<size_t>(node)];
}

int32_t NetworkAnalysis::PartOf(int32_t node) const {
  if (node < 0 || static_cast<size_t>(node) >= partOfNode_.size()) return -1;
  return partOfNode_[static_cast<size_t>(node)];
}

namespace {

// Finds the representative of x and shortens the path on the way by pointing visited nodes at
// their grandparents. With the chain 3, 2, 1, 0, a search from 3 sets the parent of 3 to 1, moves
// to 1 and ends at 0.
int32_t Root(std::vector<int32_t>& parent, int32_t x) {
  while (parent[static_cast<size_t>(x)] != x) {
    parent[static_cast<size_t>(x)] = parent[static_cast<size_t>(parent[static_cast<size_t>(x)])];
    x = parent[static_cast<size_t>(x)];
  }
  return x;
}

bool Numbered(int32_t node, size_t count) {
  return node >= 0 && static_cast<size_t>(node) < count;
}

}  // namespace

// Refreshes the conductance values at every solve, but repeats the search for parts only when what
// is joined has changed. A resistance that goes from 10 to 20 ohm changes a value and leaves the
// parts alone; one that becomes infinite removes a join.
void NetworkAnalysis::FindParts(SystemController& c) {
  const size_t count = c.nodes.size();
  // A conductance of 0 (an infinite resistance) or one that is not a number joins nothing.
  const std::vector<const ElectricalComponent*>& parts = Conductances(c);
  CacheConductanceNodes();
  conductance_.assign(parts.size(), 0.0f);
  // The old size of joined_ is compared here, before the resize below makes the sizes equal.
  bool same = joinedNodeCount_ == count && joinedNumbering_ == Terminal::numberingChanges() &&
              joined_.size() == parts.size();
  joined_.resize(parts.size(), 0);
  for (size_t i = 0; i < parts.size(); ++i) {
    const int32_t a = conductanceNodes_[2 * i];
    const int32_t b = conductanceNodes_[2 * i + 1];
    char joins = 0;
    // A component with both ends on one node has no voltage across it and adds nothing to the
    // equations.
    if (resistances_[i] && Numbered(a, count) && Numbered(b, count) && a != b) {
      // A resistance below the minimum is raised to it, which keeps the division away from 0.
      // std::max returns its first argument when that is NaN, so a NaN reaches the test below and
      // fails it.
      const float g = 1.0f / std::max(ResistanceOf(i), SystemCalculator::kMinimumResistance);
      if (g > 0.0f && std::isfinite(g)) {
        conductance_[i] = g;
        joins = 1;
      }
    }
    // The loop runs on after the first difference, because conductance_ and joined_ must be filled
    // to the end.
    same = same && joined_[i] == joins;
    joined_[i] = joins;
  }
  // An entry that is not a Source still takes two places, both -1, so source i stays at 2i and 2i
  // + 1.
  sourceNodes_.clear();
  for (const auto& node : c.allSources) {
    const auto* source = dynamic_cast<const Source*>(node.get());
    sourceNodes_.push_back(source != nullptr ? source->nodeOf(0) : -1);
    sourceNodes_.push_back(source != nullptr ? source->nodeOf(1) : -1);
  }
  same = same && sourceNodes_ == joinedSourceNodes_ && joinedSources_.size() == c.allSources.size();
  for (size_t i = 0; same && i < joinedSources_.size(); ++i)
    same = joinedSources_[i] == c.allSources[i].get();
  if (same) {
    // The same joins make the same parts: only the marks of the last solve go.
    unsolved_.assign(reference_.size(), 0);
    return;
  }
  joinedNodeCount_ = count;
  joinedNumbering_ = Terminal::numberingChanges();
  joinedSourceNodes_ = sourceNodes_;
  joinedSources_.clear();
  for (const auto& node : c.allSources)
    joinedSources_.push_back(node.get());

  parent_.resize(count);
  for (size_t i = 0; i < count; ++i)
    parent_[i] = static_cast<int32_t>(i);
  // The lower root wins, so the root of a part is its lowest node. The numbering loop below relies
  // on this: it meets the root before the other nodes of the part.
  const auto join = [this](int32_t a, int32_t b) {
    const int32_t ra = Root(parent_, a);
    const int32_t rb = Root(parent_, b);
    if (ra != rb) parent_[static_cast<size_t>(std::max(ra, rb))] = std::min(ra, rb);
  };
  for (size_t i = 0; i < parts.size(); ++i) {
    if (joined_[i] != 0) join(conductanceNodes_[2 * i], conductanceNodes_[2 * i + 1]);
  }
  for (size_t i = 0; i < c.allSources.size(); ++i) {
    const int32_t a = sourceNodes_[2 * i];
    const int32_t b = sourceNodes_[2 * i + 1];
    if (Numbered(a, count) && Numbered(b, count)) join(a, b);
  }
  // Parts numbered in the order of their lowest node: node 0's part is part 0.
  partOfNode_.assign(count, -1);
  reference_.clear();
  nodeCount_.clear();
  // With five nodes and the joins 0-2 and 3-4, the nodes 0 to 4 get the parts 0, 1, 0, 2, 2. The
  // node counts are 2, 1, 2 and the references start as 0, 1, 3.
  for (size_t node = 0; node < count; ++node) {
    const auto root = static_cast<size_t>(Root(parent_, static_cast<int32_t>(node)));
    if (root == node) {
      partOfNode_[node] = static_cast<int32_t>(reference_.size());
      reference_.push_back(static_cast<int32_t>(node));
      nodeCount_.push_back(0);
    } else {
      partOfNode_[node] = partOfNode_[root];
    }
    ++nodeCount_[static_cast<size_t>(partOfNode_[node])];
  }
  firstSource_.assign(reference_.size(), -1);
  unsolved_.assign(reference_.size(), 0);
  for (size_t i = 0; i < c.allSources.size(); ++i) {
    const auto* source = dynamic_cast<const Source*>(c.allSources[i].get());
    if (source == nullptr) continue;
    const int32_t part = PartOf(source->nodeOf(0));
    // A source with both ends numbered has them in one part, as they were joined above; a source
    // with an unnumbered end drives nothing.
    if (part < 0 || PartOf(source->nodeOf(1)) != part) continue;
    int32_t& first = firstSource_[static_cast<size_t>(part)];
    if (first >= 0) continue;
    first = static_cast<int32_t>(i);
    // Off ground, the part's potentials are taken against its first source's second node.
    if (part != 0) reference_[static_cast<size_t>(part)] = source->nodeOf(1);
  }
}

void NetworkAnalysis::ReportUnsolved(SystemController& c, int32_t part, const std::string& why) {
  if (part < 0) return;
  // The mark is set before the check for a repeated message, because the next attempt in
  // AnalyzeNetwork needs it even when nothing is logged.
  unsolved_[static_cast<size_t>(part)] = 1;
  // A new model generation empties the set, so the same failure is logged again for the new model.
  if (reportedGeneration_ != c.modelGeneration()) {
    reportedGeneration_ = c.modelGeneration();
    reported_.clear();
  }
  const int32_t first = firstSource_[static_cast<size_t>(part)];
  const std::string name = first >= 0 && c.allSources[static_cast<size_t>(first)]
                               ? c.allSources[static_cast<size_t>(first)]->name
                               : std::string();
  const std::string message = "Electrical model: the part of the circuit with source \"" + name +
                              "\" (" + std::to_string(nodeCount_[static_cast<size_t>(part)]) +
                              " nodes) cannot be solved: " + why +
                              "; its readings show as not solved";
  if (reported_.insert(message).second) engine::Log::Error(message);
}

void NetworkAnalysis::SpreadUnsolved(SystemController& c) {
  // A controlled source that follows a part not solved cannot be solved either; the
  // marks spread until nothing changes (each round marks at least one more part).
  bool changed = true;
  while (changed) {
    changed = false;
    // The order of the sources decides the number of rounds. If part 3 follows part 2, part 2
    // follows the failed part 1 and part 3's source is listed first, round one marks part 2, round
    // two part 3, and round three finds nothing new.
    for (const auto& node : c.allSources) {
      const auto* controlled = dynamic_cast<const VoltageControlledSource*>(node.get());
      if (controlled == nullptr) continue;
      const int32_t part = PartOf(controlled->nodeOf(0));
      if (part < 0 || unsolved_[static_cast<size_t>(part)] != 0) continue;
      const std::shared_ptr<ElectricalComponent> master = controlled->master.lock();
      if (!master) continue;
      const int32_t m0 = PartOf(master->nodeOf(0));
      const int32_t m1 = PartOf(master->nodeOf(1));
      // One end in an unsolved part is enough. A master in a part without drive does not count
      // here, as such a part is not marked and its nodes read 0.
      if ((m0 >= 0 && unsolved_[static_cast<size_t>(m0)] != 0) ||
          (m1 >= 0 && unsolved_[static_cast<size_t>(m1)] != 0)) {
        ReportUnsolved(c, part,
                       "its source \"" + controlled->name + "\" follows \"" + master->name +
                           "\", which lies in a part that cannot be solved");
        changed = true;
      }
    }
  }
}

void NetworkAnalysis::RefuseSolve(SystemController& c, size_t variables, size_t budget) {
  // The same value that AnalyzeNetwork stores when a part is left unsolved.
  c.singularMatrix = c.maxRuns + 1;
  if (!c.nodePotentials) c.nodePotentials.emplace();
  c.nodePotentials->assign(c.nodes.size(), std::numeric_limits<float>::quiet_NaN());
  // Node 0 is the reference itself, so its 0 V holds without a solve.
  if (!c.nodePotentials->empty()) c.nodePotentials->front() = 0.0f;
  c.sourceCurrents.assign(c.allSources.size(), std::numeric_limits<double>::quiet_NaN());
  for (const auto& source : c.allSources) {
    if (!source) continue;
    if (const std::shared_ptr<PhysicalProperty> current = source->GetProperty(Measurable::current))
      current->SetValue(std::numeric_limits<float>::quiet_NaN());
  }
  c.MNA.Reset(0);
  c.MNASolution.clear();
  // The results above are written at each refusal; the flag holds back only the repeated message.
  if (c.solveLimitReported) return;
  c.solveLimitReported = true;
  engine::Log::Error("Electrical model: the circuit is too large to solve (" +
                     std::to_string(variables) + " unknowns; the memory limit is " +
                     std::to_string(budget >> 20) + " MB); no potential is solved");
}

bool NetworkAnalysis::Locate(SystemController& c, size_t potentials, size_t budget,
                             int32_t& failedPart, bool& sourceColumn) {
  const KluSystem& mna = c.MNA;
  SparseSystem& s = locator_;
  // The byte budget becomes a number of entries, at least one.
  s.SetEntryLimit(std::max<size_t>(1, budget / SparseSystem::kBytesPerEntry));
  s.SetOrdered(potentials);
  s.Reset(mna.size());
  // The failed solve left the entries and the right side in c.MNA untouched, so the same system is
  // eliminated again here.
  for (const KluSystem::Entry& e : mna.entries())
    s.Add(e.row, e.column, e.value);
  for (size_t row = 0; row < mna.size(); ++row)
    s.rhs(row) = mna.rightSide()[row];
  for (size_t step = 0; step < mna.size(); ++step) {
    if (s.EliminateColumn(step)) continue;
    // EliminateColumn also returns false when the entry limit is passed, so this is ruled out
    // before the column is taken as one without pivot.
    if (s.exceeded()) {
      RefuseSolve(c, mna.size(), budget);
      return false;
    }
    // The step need not be the index of the unknown, so variableAt translates it. Potentials come
    // first and source currents after them: with 5 potentials, unknown 6 is the second source
    // current.
    const size_t j = s.variableAt(step);
    sourceColumn = j >= potentials;
    failedPart = 0;  // every unknown has a part; found below
    if (!sourceColumn) {
      failedPart = PartOf(c.MNANodeIndices[j]);
      return true;
    }
    // Columns were given out to Source objects alone, so the cast below holds for an entry found
    // here.
    for (size_t i = 0; i < columnOfSource_.size(); ++i) {
      if (columnOfSource_[i] != static_cast<int32_t>(j)) continue;
      failedPart = PartOf(static_cast<const Source*>(c.allSources[i].get())->nodeOf(0));
      break;
    }
    return true;
  }
  // Each column had a pivot. failedPart keeps the -1 set by the caller, which tells it to take the
  // solution from locator_.
  s.Solve();
  return true;
}

// Each attempt numbers rows and columns anew and refills the matrix, because leaving a part out
// shifts both numberings.
bool NetworkAnalysis::AnalyzeNetwork(SystemController& c) {
  const size_t nodeCount = c.nodes.size();
  if (nodeCount == 0) return true;
  constexpr float kNotSolved = std::numeric_limits<float>::quiet_NaN();
  FindParts(c);
  const size_t partCount = reference_.size();
  // Nodes of a part without drive float and read 0; they are not unknowns.
  c.ignoreNodes.clear();
  // Nodes of part 0 are not listed even when it has no source.
  for (size_t node = 1; node < nodeCount; ++node) {
    const auto part = static_cast<size_t>(partOfNode_[node]);
    if (part != 0 && firstSource_[part] < 0) c.ignoreNodes.push_back(static_cast<int32_t>(node));
  }
  size_t floating = 0;
  // Counts the driven parts that do not reach ground; part 0 is the grounded one.
  for (size_t part = 1; part < partCount; ++part)
    floating += firstSource_[part] >= 0 ? 1 : 0;
  c.ungroundedParts = floating;

  KluSystem& mna = c.MNA;
  const size_t budget = c.ModelByteBudget();
  // Every failed elimination marks one more part as not solved, so this ends.
  for (size_t attempt = 0; attempt <= partCount; ++attempt) {
    SpreadUnsolved(c);
    // Unknowns: the potentials of the nodes of driven, solvable parts other than their
    // reference, ascending (the position is the row), then one current per such source.
    c.MNANodeIndices.clear();
    rowOfNode_.assign(nodeCount, -1);
    for (size_t node = 1; node < nodeCount; ++node) {
      const auto part = static_cast<size_t>(partOfNode_[node]);
      // If part 0 holds nodes 0, 1 and 3, part 1 holds 2 and 4 with reference 4, and both are
      // driven, the rows 0, 1, 2 go to the nodes 1, 2, 3.
      if (firstSource_[part] < 0 || unsolved_[part] != 0 ||
          reference_[part] == static_cast<int32_t>(node))
        continue;
      rowOfNode_[node] = static_cast<int32_t>(c.MNANodeIndices.size());
      c.MNANodeIndices.push_back(static_cast<int32_t>(node));
    }
    const size_t potentials = c.MNANodeIndices.size();
    columnOfSource_.assign(c.allSources.size(), -1);
    size_t n = potentials;
    for (size_t i = 0; i < c.allSources.size(); ++i) {
      const auto* source = dynamic_cast<const Source*>(c.allSources[i].get());
      if (source == nullptr) continue;
      const int32_t part = PartOf(source->nodeOf(0));
      if (part < 0 || PartOf(source->nodeOf(1)) != part ||
          unsolved_[static_cast<size_t>(part)] != 0)
        continue;
      // Currents follow the potentials: with 3 potentials, two sources take the columns 3 and 4
      // and n ends at 5.
      columnOfSource_[i] = static_cast<int32_t>(n++);
    }
    // A conductance adds at most four entries, and so does an independent source. The check stands
    // before the matrix is filled.
    if (SparseSystem::EstimatedBytes(n, 4 * (c.allComponents.size() + c.allSources.size())) >
        budget) {
      RefuseSolve(c, n, budget);
      return false;
    }
    mna.Reset(n);

    // Conductances. Switches conduct by their wires, not as conductances. A reference
    // node is at 0 V and has no row.
    const std::vector<const ElectricalComponent*>& parts = Conductances(c);
    // The entries are written in the same order at each solve, which lets KluSystem recognise the
    // pattern and keep its analysis while only values change.
    for (size_t i = 0; i < parts.size(); ++i) {
      const float g = conductance_[i];
      if (g == 0.0f) continue;
      const int32_t p = RowOf(conductanceNodes_[2 * i]);
      const int32_t q = RowOf(conductanceNodes_[2 * i + 1]);
      // A conductance of 2 S between the rows 0 and 1 adds 2 to both diagonal entries and -2 to
      // (0, 1) and (1, 0). With one end on a reference node, only the other end's diagonal entry
      // remains.
      if (p >= 0) mna.Add(p, p, g);
      if (q >= 0) mna.Add(q, q, g);
      if (p >= 0 && q >= 0) {
        mna.Add(q, p, -g);
        mna.Add(p, q, -g);
      }
    }

    // Sources: one voltage constraint row (and current column) each; the first terminal
    // is the positive one.
    for (size_t i = 0; i < c.allSources.size(); ++i) {
      if (columnOfSource_[i] < 0) continue;
      const auto* source = static_cast<const Source*>(c.allSources[i].get());
      const auto k = static_cast<size_t>(columnOfSource_[i]);
      const int32_t p = RowOf(source->nodeOf(0));
      const int32_t q = RowOf(source->nodeOf(1));
      // Column k puts the source current into the balance of both nodes, and row k states
      // potential(p) - potential(q) = rhs(k). The current counts as leaving node p into the
      // source: 10 V across 5 ohm gives 10 / 5 + y[k] = 0, so y[k] = -2.
      if (p >= 0) {
        mna.Add(p, k, 1.0);
        mna.Add(k, p, 1.0);
      }
      if (q >= 0) {
        mna.Add(q, k, -1.0);
        mna.Add(k, q, -1.0);
      }
      if (const auto* controlled = dynamic_cast<const VoltageControlledSource*>(source)) {
        // potential(p) - potential(q) = scale x (potential(m0) - potential(m1)) of the
        // master; a master without drive (or none) gives 0 V.
        if (const std::shared_ptr<ElectricalComponent> master = controlled->master.lock()) {
          // Moved to the left side, the master's terms change sign and rhs(k) stays 0. With a
          // scale of 0.5 and the master's nodes at 8 V and 2 V, the source gives 3 V.
          const double s = controlled->scaleFactor;
          const int32_t m0 = RowOf(master->nodeOf(0));
          const int32_t m1 = RowOf(master->nodeOf(1));
          if (m0 >= 0) mna.Add(k, m0, -s);
          if (m1 >= 0) mna.Add(k, m1, s);
        }
      } else {
        const std::shared_ptr<PhysicalProperty> pd = source->GetProperty(Measurable::pd);
        // A source without this property counts as 0 V, which ties its two nodes to one potential.
        mna.rhs(k) += pd ? pd->GetValue() : 0.0f;
      }
    }

    // A singular system: elimination with partial pivoting finds the column without
    // pivot; its part is left unsolved and the rest is solved again without it.
    const std::vector<double>* solution = &mna.solution();
    if (!mna.Solve()) {
      int32_t failedPart = -1;
      bool sourceColumn = false;
      if (!Locate(c, potentials, budget, failedPart, sourceColumn)) return false;
      // The mark set by ReportUnsolved keeps the part out of the next attempt, where
      // SpreadUnsolved first extends it to the parts that follow it.
      if (failedPart >= 0) {
        ReportUnsolved(c, failedPart,
                       sourceColumn ? "a source is shorted or closes a loop of sources"
                                    : "a node's potential is not determined");
        continue;
      }
      solution = &locator_.solution();  // pivoting found what the fast path did not
    }
    const std::vector<double>& y = *solution;
    c.MNASolution.assign(y.begin(), y.end());
    if (!c.nodePotentials) c.nodePotentials.emplace();
    std::vector<float>& solved = *c.nodePotentials;
    // The 0 stays for node 0, the references of solved parts and the nodes without drive; the loop
    // overwrites the others.
    solved.assign(nodeCount, 0.0f);
    for (size_t node = 1; node < nodeCount; ++node) {
      const int32_t row = rowOfNode_[node];
      if (row >= 0) {
        solved[node] = static_cast<float>(y[static_cast<size_t>(row)]);
      } else if (unsolved_[static_cast<size_t>(partOfNode_[node])] != 0) {
        solved[node] = kNotSolved;
      }
    }
    c.sourceCurrents.assign(c.allSources.size(), std::numeric_limits<double>::quiet_NaN());
    for (size_t i = 0; i < c.allSources.size(); ++i) {
      const Locale* source = c.allSources[i].get();
      if (source == nullptr) continue;
      // No column means that the source's part is unsolved or that an end has no number; its
      // current then reads NaN.
      const int32_t k = columnOfSource_[i];
      if (k >= 0) c.sourceCurrents[i] = y[static_cast<size_t>(k)];
      if (const std::shared_ptr<PhysicalProperty> current =
              source->GetProperty(Measurable::current)) {
        // The property gets the magnitude, while sourceCurrents keeps the sign: the -2 A of a
        // delivering source shows as 2.
        current->SetValue(k >= 0 ? static_cast<float>(std::fabs(y[static_cast<size_t>(k)]))
                                 : kNotSolved);
      }
    }
    // Parts without drive are not marked, so they do not turn the result to false.
    const bool all = std::find(unsolved_.begin(), unsolved_.end(), 1) == unsolved_.end();
    c.singularMatrix = all ? 0 : c.maxRuns + 1;
    return all;
  }
  // Not reached: each failed attempt leaves one more part out, and the last has none left.
  return false;
}

}  // namespace Quorvanta::Electrical
