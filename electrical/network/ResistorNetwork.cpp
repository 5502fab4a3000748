/*
 * Turns traced paths into a tree of series levels and parallel branches, then divides a voltage
 * over it. Fold builds the tree through a trie of component labels, and UpdateElectricalProperties
 * first stores each level's resistance bottom up and then hands shares down from the top. The
 * lookups and current() read the shares left by that last distribution, so they answer zero or
 * stale values until it has run. In contrast, resistance() recomputes from the components on each
 * call and ignores the stored values.
 */
#include "electrical/network/ResistorNetwork.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "electrical/components/ElectricalComponent.h"
#include "electrical/components/Source.h"
#include "electrical/components/Switch.h"
#include "electrical/model/PhysicalProperty.h"
#include "electrical/network/ComponentTrie.h"

namespace Quorvanta::Electrical {

namespace {

// A component that has gone, or has no resistance property, counts as 0 and so adds nothing to its
// series sum.
float ResistanceOf(const std::weak_ptr<ElectricalComponent>& weak) {
  const std::shared_ptr<ElectricalComponent> component = weak.lock();
  if (!component) return 0.0f;
  const std::shared_ptr<PhysicalProperty> r = component->GetProperty(Measurable::resistance);
  return r ? r->GetValue() : 0.0f;
}

}  // namespace

float ResistorNetwork::resistance() const {
  float total = 0.0f;
  for (const auto& component : seriesResistors)
    total += ResistanceOf(component);
  // Without this check, an empty bundle would add 1 / 0, an infinite resistance, to a purely
  // series level. A branch of zero resistance makes the conductance infinite, so the bundle adds
  // 0.
  if (!networks.empty()) {
    float conductance = 0.0f;
    for (const auto& branch : networks)
      conductance += 1.0f / branch.resistance();
    total += 1.0f / conductance;
  }
  return total;
}

float ResistorNetwork::current() const {
  float pd = 0.0f;
  for (const float share : seriesPds)
    pd += share;
  // Parallel branches share one pd, so only the first is added; summing them would count the same
  // drop once per branch.
  if (!networkPds.empty()) pd += networkPds.front();
  return pd / resistance();
}

std::optional<float> ResistorNetwork::GetPdForComponent(const Locale* component) const {
  for (size_t i = 0; i < seriesResistors.size(); ++i) {
    // An expired weak pointer locks to null, so a null argument would match it without the second
    // test.
    if (seriesResistors[i].lock().get() == component && component != nullptr) {
      return i < seriesPds.size() ? seriesPds[i] : 0.0f;
    }
  }
  for (const auto& branch : networks) {
    if (std::optional<float> found = branch.GetPdForComponent(component)) return found;
  }
  return std::nullopt;
}

std::optional<float> ResistorNetwork::GetCurrentThroughComponent(const Locale* component) const {
  if (component == nullptr) return std::nullopt;
  for (const auto& series : seriesResistors) {
    if (series.lock().get() == component) return current();
  }
  for (const auto& branch : networks) {
    if (std::optional<float> found = branch.GetCurrentThroughComponent(component)) return found;
  }
  return std::nullopt;
}

// Distribute divides by these stored values, so this must run first. Calling resistance() at each
// level instead would walk the lower branches again and again.
float ResistorNetwork::CacheResistances() {
  // Bottom up, each level once: the same sums, in the same order, as resistance().
  float total = 0.0f;
  for (const auto& component : seriesResistors)
    total += ResistanceOf(component);
  branchConductance_ = 0.0f;
  if (!networks.empty()) {
    for (auto& branch : networks)
      branchConductance_ += 1.0f / branch.CacheResistances();
    total += 1.0f / branchConductance_;
  }
  resistance_ = total;
  return total;
}

void ResistorNetwork::UpdateElectricalProperties(float networkPd) {
  CacheResistances();
  Distribute(networkPd);
}

// For example, 2 in series with branches of 6 and 3 gives a conductance of 0.5, a bundle of 2 and
// a total of 4. Of 12 volts, the series part takes 2 / 4 * 12 = 6 and each branch receives 6.
void ResistorNetwork::Distribute(float networkPd) {
  const float total = resistance_;
  seriesPds.assign(seriesResistors.size(), 0.0f);
  for (size_t i = 0; i < seriesResistors.size(); ++i)
    seriesPds[i] = ResistanceOf(seriesResistors[i]) / total * networkPd;
  networkPds.clear();
  // With no branches the conductance is 0 and this value is not finite, but the loop below then
  // never uses it.
  const float branchPd = (1.0f / branchConductance_) / total * networkPd;
  for (auto& branch : networks) {
    networkPds.push_back(branchPd);
    branch.Distribute(branchPd);
  }
}

// Handles this level only and does not descend into the branches. Switches are collected first
// because one may stand before the component it is to follow.
void ResistorNetwork::SetSwitchDependencies(const Source& source) {
  std::vector<std::shared_ptr<Switch>> switches;
  std::shared_ptr<ElectricalComponent> firstOther;
  for (const auto& weak : seriesResistors) {
    const std::shared_ptr<ElectricalComponent> component = weak.lock();
    if (!component) continue;
    if (auto s = std::dynamic_pointer_cast<Switch>(component)) {
      switches.push_back(std::move(s));
    } else if (!firstOther) {
      firstOther = component;
    }
  }
  const std::shared_ptr<PhysicalProperty> followed =
      firstOther ? firstOther->GetProperty(Measurable::current)
                 : source.GetProperty(Measurable::current);
  for (const auto& s : switches)
    s->currentDependant(followed);
}

ResistorNetwork::ComponentPath ResistorNetwork::ComponentsOf(const Locale::Path& path) {
  ComponentPath components;
  for (const auto& node : path) {
    if (auto c = std::dynamic_pointer_cast<ElectricalComponent>(node)) {
      components.push_back(std::move(c));
    }
  }
  return components;
}

ResistorNetwork::ComponentPath ResistorNetwork::IntersectBranches(
    const std::vector<ComponentPath>& paths) {
  ComponentPath common;
  if (paths.empty()) return common;
  // How many paths hold each component (each path counted once).
  std::unordered_map<const ElectricalComponent*, size_t> holding;
  std::unordered_set<const ElectricalComponent*> seen;
  for (const auto& path : paths) {
    seen.clear();
    for (const auto& component : path) {
      if (seen.insert(component.get()).second) ++holding[component.get()];
    }
  }
  seen.clear();
  for (const auto& component : paths.front()) {
    if (!seen.insert(component.get()).second) continue;
    // A count equal to the number of paths means each path holds the component, since repeats
    // within a path were not counted.
    if (holding[component.get()] == paths.size()) common.push_back(component);
  }
  return common;
}

ResistorNetwork ResistorNetwork::Fold(std::vector<ComponentPath> paths, const Source* source) {
  // A component repeated within one path counts once, where it first appears.
  ComponentTrie trie;
  std::vector<std::shared_ptr<ElectricalComponent>> components;
  std::unordered_map<const ElectricalComponent*, uint32_t> labels;
  std::unordered_set<const ElectricalComponent*> seen;
  for (const auto& path : paths) {
    seen.clear();
    uint32_t at = ComponentTrie::kRoot;
    for (const auto& component : path) {
      if (!seen.insert(component.get()).second) continue;
      // The label is the component's index in the list, taken before it is appended, so the trie
      // can work with numbers. Paths A B and A C give A 0, B 1 and C 2, and both start at the same
      // child of the root.
      const auto [it, added] =
          labels.emplace(component.get(), static_cast<uint32_t>(components.size()));
      if (added) components.push_back(component);
      at = trie.Child(at, it->second);
    }
    trie.End(at);
  }
  std::optional<ResistorNetwork> folded = trie.Fold(components, source, kMaxFoldDepth);
  // A fold without a result becomes a network with no components or branches, whose resistance is
  // 0.
  return folded ? std::move(*folded) : ResistorNetwork{};
}

}  // namespace Quorvanta::Electrical
