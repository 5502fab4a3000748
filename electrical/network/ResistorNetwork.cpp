#include "electrical/network/ResistorNetwork.h"

#include <algorithm>
#include <utility>

#include "electrical/components/ElectricalComponent.h"
#include "electrical/components/Source.h"
#include "electrical/components/Switch.h"
#include "electrical/model/PhysicalProperty.h"

namespace Quorvanta::Electrical {

namespace {

float ResistanceOf(const std::weak_ptr<ElectricalComponent>& weak) {
  const std::shared_ptr<ElectricalComponent> component = weak.lock();
  if (!component) return 0.0f;
  const std::shared_ptr<PhysicalProperty> r = component->GetProperty(Measurable::resistance);
  return r ? r->GetValue() : 0.0f;
}

bool Holds(const ResistorNetwork::ComponentPath& path, const ElectricalComponent* c) {
  return std::any_of(path.begin(), path.end(), [c](const auto& p) { return p.get() == c; });
}

}  // namespace

float ResistorNetwork::resistance() const {
  float total = 0.0f;
  for (const auto& component : seriesResistors)
    total += ResistanceOf(component);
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
  if (!networkPds.empty()) pd += networkPds.front();
  return pd / resistance();
}

std::optional<float> ResistorNetwork::GetPdForComponent(const Locale* component) const {
  for (size_t i = 0; i < seriesResistors.size(); ++i) {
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

void ResistorNetwork::UpdateElectricalProperties(float networkPd) {
  const float total = resistance();
  float conductance = 0.0f;
  for (const auto& branch : networks)
    conductance += 1.0f / branch.resistance();
  seriesPds.assign(seriesResistors.size(), 0.0f);
  for (size_t i = 0; i < seriesResistors.size(); ++i)
    seriesPds[i] = ResistanceOf(seriesResistors[i]) / total * networkPd;
  networkPds.clear();
  const float branchPd = (1.0f / conductance) / total * networkPd;
  for (auto& branch : networks) {
    networkPds.push_back(branchPd);
    branch.UpdateElectricalProperties(branchPd);
  }
}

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
  for (const auto& component : paths.front()) {
    if (Holds(common, component.get())) continue;
    const bool everywhere = std::all_of(paths.begin() + 1, paths.end(), [&](const auto& path) {
      return Holds(path, component.get());
    });
    if (everywhere) common.push_back(component);
  }
  return common;
}

ResistorNetwork ResistorNetwork::Fold(std::vector<ComponentPath> paths, const Source* source) {
  ResistorNetwork network;
  if (paths.size() == 1) {
    for (const auto& component : paths.front())
      network.seriesResistors.push_back(component);
  } else if (paths.size() > 1) {
    const ComponentPath common = IntersectBranches(paths);
    for (const auto& component : common) {
      network.seriesResistors.push_back(component);
      for (auto& path : paths) {
        const auto it = std::find(path.begin(), path.end(), component);
        if (it != path.end()) path.erase(it);
      }
    }
    std::erase_if(paths, [](const ComponentPath& path) { return path.empty(); });
    // Group by first component, groups in order of first appearance.
    std::vector<std::vector<ComponentPath>> groups;
    std::vector<const ElectricalComponent*> heads;
    for (auto& path : paths) {
      const ElectricalComponent* head = path.front().get();
      const auto it = std::find(heads.begin(), heads.end(), head);
      if (it == heads.end()) {
        heads.push_back(head);
        groups.emplace_back().push_back(std::move(path));
      } else {
        groups[static_cast<size_t>(it - heads.begin())].push_back(std::move(path));
      }
    }
    for (auto& group : groups)
      network.networks.push_back(Fold(std::move(group), source));
  }
  if (source != nullptr) network.SetSwitchDependencies(*source);
  return network;
}

}  // namespace Quorvanta::Electrical
