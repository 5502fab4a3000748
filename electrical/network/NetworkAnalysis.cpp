#include "electrical/network/NetworkAnalysis.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>

#include "electrical/SystemCalculator.h"
#include "electrical/SystemController.h"
#include "electrical/components/Source.h"
#include "electrical/components/Switch.h"
#include "electrical/components/VoltageControlledSource.h"
#include "electrical/definition/SystemDefinition.h"
#include "electrical/model/PhysicalProperty.h"
#include "electrical/model/Terminal.h"
#include "engine/core/Log.h"

namespace Quorvanta::Electrical {

// --- Numbering

void NetworkAnalysis::MakeGraph(SystemController& c) {
  c.ignoreNodes.clear();
  c.singularMatrix = 0;
  if (c.allSources.empty()) return;
  c.nodes.clear();

  std::shared_ptr<Terminal> ground = c.FindGroundTerminal();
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
  if (ground) work.push_back(ground);
  for (const auto& t : c.allTerminals) {
    if (t && t != ground) work.push_back(t);
  }
  std::unordered_set<const Terminal*> numbered;
  numbered.reserve(work.size());
  for (const auto& first : work) {
    if (numbered.count(first.get()) != 0) continue;
    std::vector<std::shared_ptr<Terminal>> joined = first->FindConnectedTerminals();
    const auto number = static_cast<int32_t>(c.nodes.size());
    for (const auto& t : joined) {
      t->TerminalHasNode(t, number);
      numbered.insert(t.get());
    }
    c.nodes.push_back(CircuitNode{std::move(joined)});
  }
}

// --- The solve

int32_t NetworkAnalysis::RowOf(int32_t node) const {
  if (node < 0 || static_cast<size_t>(node) >= rowOfNode_.size()) return -1;
  return rowOfNode_[static_cast<size_t>(node)];
}

bool NetworkAnalysis::Ignored(int32_t node) const {
  return node >= 0 && static_cast<size_t>(node) < ignored_.size() &&
         ignored_[static_cast<size_t>(node)] != 0;
}

const std::vector<const ElectricalComponent*>& NetworkAnalysis::Conductances(
    const SystemController& c) {
  // The kinds are looked up again only when the list of analysed components changed.
  bool same =
      sortedGeneration_ == c.modelGeneration() && sortedFrom_.size() == c.allComponents.size();
  for (size_t i = 0; same && i < sortedFrom_.size(); ++i)
    same = sortedFrom_[i] == c.allComponents[i].get();
  if (same) return conductances_;
  sortedGeneration_ = c.modelGeneration();
  sortedFrom_.clear();
  conductances_.clear();
  for (const auto& node : c.allComponents) {
    sortedFrom_.push_back(node.get());
    const auto* component = dynamic_cast<const ElectricalComponent*>(node.get());
    if (component != nullptr && dynamic_cast<const Switch*>(component) == nullptr) {
      conductances_.push_back(component);
    }
  }
  return conductances_;
}

void NetworkAnalysis::RefuseSolve(SystemController& c, size_t variables, size_t budget) {
  c.singularMatrix = c.maxRuns + 1;
  if (!c.nodePotentials) c.nodePotentials.emplace();
  c.nodePotentials->assign(c.nodes.size(), 0.0f);
  c.MNA.Reset(0);
  if (c.solveLimitReported) return;
  c.solveLimitReported = true;
  engine::Log::Error("Electrical model: the circuit is too large to solve (" +
                     std::to_string(variables) + " unknowns; the memory limit is " +
                     std::to_string(budget >> 20) + " MB); every potential reads 0");
}

bool NetworkAnalysis::AnalyzeNetwork(SystemController& c) {
  const size_t nodeCount = c.nodes.size();
  if (nodeCount == 0) return true;

  // Variables: the potentials of the nodes not left out (node 0 is the reference), then
  // one current per source.
  if (c.ignoreNodes.empty()) {
    c.MNANodeIndices.clear();
    for (size_t node = 1; node < nodeCount; ++node)
      c.MNANodeIndices.push_back(static_cast<int32_t>(node));
  } else {
    std::sort(c.ignoreNodes.begin(), c.ignoreNodes.end());
  }
  ignored_.assign(nodeCount, 0);
  for (const int32_t node : c.ignoreNodes) {
    if (node >= 0 && static_cast<size_t>(node) < nodeCount) ignored_[static_cast<size_t>(node)] = 1;
  }
  rowOfNode_.assign(nodeCount, -1);
  for (size_t position = 0; position < c.MNANodeIndices.size(); ++position) {
    const int32_t node = c.MNANodeIndices[position];
    if (node >= 0 && static_cast<size_t>(node) < nodeCount) {
      rowOfNode_[static_cast<size_t>(node)] = static_cast<int32_t>(position);
    }
  }
  const size_t potentials = c.MNANodeIndices.size();
  const size_t n = potentials + c.allSources.size();
  SparseSystem& mna = c.MNA;
  const size_t budget = c.ModelByteBudget();
  mna.SetEntryLimit(std::max<size_t>(1, budget / SparseSystem::kBytesPerEntry));
  if (SparseSystem::EstimatedBytes(n, 4 * (c.allComponents.size() + c.allSources.size())) >
      budget) {
    RefuseSolve(c, n, budget);
    return false;
  }
  // Potentials in a fill-reducing order, the source currents after them.
  mna.SetOrdered(potentials);
  mna.Reset(n);

  // Conductances. Switches conduct by their wires, not as conductances.
  for (const ElectricalComponent* component : Conductances(c)) {
    const int32_t a = component->nodeOf(0);
    const int32_t b = component->nodeOf(1);
    if (Ignored(a) || Ignored(b)) continue;
    const PhysicalProperty* r = component->FindProperty(Measurable::resistance);
    if (r == nullptr) continue;
    const float g = 1.0f / std::max(r->GetValue(), SystemCalculator::kMinimumResistance);
    const int32_t p = RowOf(a);
    const int32_t q = RowOf(b);
    if (p >= 0) mna.Add(p, p, g);
    if (q >= 0) mna.Add(q, q, g);
    if (p >= 0 && q >= 0) {
      mna.Add(q, p, -g);
      mna.Add(p, q, -g);
    }
  }

  // Sources: one voltage constraint row (and current column) each; the first terminal is
  // the positive one.
  for (size_t i = 0; i < c.allSources.size(); ++i) {
    const auto* source = dynamic_cast<const Source*>(c.allSources[i].get());
    if (source == nullptr) continue;
    const int32_t a = source->nodeOf(0);
    const int32_t b = source->nodeOf(1);
    if (Ignored(a) || Ignored(b)) continue;
    const size_t k = potentials + i;
    const int32_t p = RowOf(a);
    const int32_t q = RowOf(b);
    if (const auto* controlled = dynamic_cast<const VoltageControlledSource*>(source)) {
      // potential(p) - potential(q) = scale x (potential(from) - potential(to)) of the master.
      int32_t pa = -1;
      int32_t pc = -1;
      if (const std::shared_ptr<ElectricalComponent> master = controlled->master.lock()) {
        const int32_t m0 = master->nodeOf(0);
        const int32_t m1 = master->nodeOf(1);
        pa = RowOf(m0 != 0 ? m0 : m1);
        pc = RowOf(m0 != 0 ? m1 : 0);
      }
      const double s = controlled->scaleFactor;
      if (p >= 0) {
        mna.Add(p, k, 1.0);
        mna.Add(k, p, 1.0);
        if (pa >= 0) mna.Add(k, pa, -s);
      }
      if (q >= 0) {
        mna.Add(q, k, -1.0);
        mna.Add(k, q, -1.0);
        if (pc >= 0) mna.Add(k, pc, s);
      }
    } else {
      const std::shared_ptr<PhysicalProperty> pd = source->GetProperty(Measurable::pd);
      if (p >= 0) {
        mna.Add(p, k, 1.0);
        mna.Add(k, p, 1.0);
      }
      if (q >= 0) {
        mna.Add(q, k, -1.0);
        mna.Add(k, q, -1.0);
      }
      mna.rhs(k) += pd ? pd->GetValue() : 0.0f;
    }
  }

  // Elimination. A potential column without pivot is a floating node: it is left out and
  // the run fails, so that the rerun solves the rest. A source column without pivot (a
  // shorted source, a loop of sources, a source on a node left out) cannot be repaired.
  bool failed = false;
  for (size_t step = 0; step < n; ++step) {
    if (mna.EliminateColumn(step)) continue;
    if (mna.exceeded()) {
      RefuseSolve(c, n, budget);
      return false;
    }
    const size_t j = mna.variableAt(step);
    const int32_t node = j < potentials ? c.MNANodeIndices[j] : -1;
    if (j >= potentials || Ignored(node)) {
      c.singularMatrix = c.maxRuns + 1;
      if (!c.nodePotentials) c.nodePotentials.emplace();
      c.nodePotentials->assign(nodeCount, 0.0f);
      return false;
    }
    c.ignoreNodes.push_back(node);
    ignored_[static_cast<size_t>(node)] = 1;
    failed = true;
  }
  std::erase_if(c.MNANodeIndices, [this](int32_t v) { return Ignored(v); });
  if (failed) {
    ++c.singularMatrix;
    return false;
  }

  c.singularMatrix = 0;
  mna.Solve();
  const std::vector<double>& y = mna.solution();
  if (!c.nodePotentials) c.nodePotentials.emplace();
  std::vector<float>& solved = *c.nodePotentials;
  solved.assign(nodeCount, 0.0f);
  for (size_t node = 1; node < nodeCount; ++node) {
    const int32_t row = rowOfNode_[node];
    if (row >= 0) solved[node] = static_cast<float>(y[static_cast<size_t>(row)]);
  }
  for (size_t i = 0; i < c.allSources.size(); ++i) {
    const Locale* source = c.allSources[i].get();
    if (source == nullptr) continue;
    if (const std::shared_ptr<PhysicalProperty> current =
            source->GetProperty(Measurable::current)) {
      current->SetValue(static_cast<float>(std::fabs(y[potentials + i])));
    }
  }
  return true;
}

}  // namespace Quorvanta::Electrical
