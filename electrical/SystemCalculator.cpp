#include "electrical/SystemCalculator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "electrical/SystemController.h"
#include "electrical/components/Switch.h"
#include "electrical/model/ITerminals.h"
#include "electrical/model/Locale.h"
#include "electrical/model/PhysicalProperty.h"
#include "electrical/model/Terminal.h"
#include "engine/core/Log.h"

namespace Quorvanta::Electrical {

namespace {

float ValueOf(const Locale& node, Measurable kind) {
  const std::shared_ptr<PhysicalProperty> property = node.GetProperty(kind);
  return property ? property->GetValue() : 0.0f;
}

// The component two nodes both belong to, or null.
std::shared_ptr<Locale> CommonParent(const Locale* a, const Locale* b) {
  if (a == nullptr || b == nullptr) return nullptr;
  std::shared_ptr<Locale> parent = a->parent.lock();
  return parent && parent == b->parent.lock() ? parent : nullptr;
}

// Every path from t1 to t2 that passes no source, gathered in the controller's scratch
// list and moved out of it.
std::vector<Locale::Path> SensePaths(Locale& t1, Locale& t2) {
  SystemController* controller = SystemController::Instance();
  if (controller == nullptr) return {};
  controller->paths.clear();
  t2.SetSenseOut(engine::Delegate<const Locale::Path&>(&SystemCalculator::ReturnResistanceSense));
  t1.SenseIn(false);
  t2.ClearSenseOut();
  std::vector<Locale::Path> sensed = std::move(controller->paths);
  controller->paths.clear();
  return sensed;
}

}  // namespace

float SystemCalculator::GetPotentialAtTerminal(const Terminal* terminal) {
  if (terminal == nullptr) return 0.0f;
  const SystemController* controller = SystemController::Instance();
  if (controller == nullptr || !controller->nodePotentials) return 0.0f;
  const std::vector<float>& potentials = *controller->nodePotentials;
  if (terminal->node < 0 || static_cast<size_t>(terminal->node) >= potentials.size()) return 0.0f;
  return potentials[static_cast<size_t>(terminal->node)];
}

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
  if (p0 == 0.0f && p1 == 0.0f) return v1 - v0;
  const float difference = p0 - p1;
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
  if (p0 == p1) return std::fabs(v1 - v0);
  constexpr float kDegrees = 0.017453292f;
  constexpr float kSqrt3 = 1.7320508f;
  return std::fabs((v0 + v1) * std::sin(std::fabs(p1 - p0) * kDegrees) / kSqrt3);
}

float SystemCalculator::GetResistance(Locale* t1, Locale* t2) {
  if (t1 == nullptr || t2 == nullptr) return kOpenCircuit;
  if (t1 == t2) return 0.0f;
  const std::shared_ptr<Locale> component = CommonParent(t1, t2);
  if (component && dynamic_cast<Terminal*>(t1) && dynamic_cast<Terminal*>(t2)) {
    if (dynamic_cast<Switch*>(component.get()) != nullptr) {
      return t1->IsConnectedTo(t2) ? 0.0f : kOpenCircuit;
    }
    if (dynamic_cast<ElectricalComponent*>(component.get()) != nullptr) {
      return ValueOf(*component, Measurable::resistance);
    }
  }
  std::vector<ResistorNetwork::ComponentPath> kept;
  for (const Locale::Path& path : SensePaths(*t1, *t2)) {
    const bool throughSource =
        std::any_of(path.begin(), path.end(),
                    [](const std::shared_ptr<Locale>& n) { return n && n->isSource(); });
    if (throughSource) continue;
    ResistorNetwork::ComponentPath components = ResistorNetwork::ComponentsOf(path);
    if (components.empty()) return 0.0f;  // a bare wire between the probes
    kept.push_back(std::move(components));
  }
  if (kept.empty()) return kOpenCircuit;
  return GetResistancesOfNetwork(kept).resistance();
}

std::optional<float> SystemCalculator::GetCapacitanceAcrossTerminals(Locale* t1, Locale* t2) {
  if (t1 == nullptr || t2 == nullptr) return std::nullopt;
  const std::vector<Locale::Path> sensed = SensePaths(*t1, *t2);
  if (sensed.empty()) return std::nullopt;
  const Locale::Path* shortest = nullptr;
  size_t bound = 1000000;
  for (const Locale::Path& path : sensed) {
    const bool holdsCapacitor = std::any_of(path.begin(), path.end(), [](const auto& n) {
      return n && n->GetProperty(Measurable::capacitance) != nullptr;
    });
    if (holdsCapacitor && path.size() < bound) {
      shortest = &path;
      bound = path.size();
    }
  }
  float reciprocal = 0.0f;
  if (shortest != nullptr) {
    for (const auto& node : *shortest) {
      if (!node || dynamic_cast<const Terminal*>(node.get()) != nullptr) continue;
      if (const std::shared_ptr<PhysicalProperty> c = node->GetProperty(Measurable::capacitance)) {
        reciprocal += 1.0f / c->GetValue();
      }
    }
  }
  return 1.0f / reciprocal;
}

float SystemCalculator::GetCurrentThroughComponentTerminals(const Locale* t1, const Locale* t2) {
  const std::shared_ptr<Locale> component = CommonParent(t1, t2);
  if (!component) return 0.0f;
  const float current = ValueOf(*component, Measurable::current);
  return ValueOf(*t1, Measurable::potential) > ValueOf(*t2, Measurable::potential) ? -current
                                                                                   : current;
}

float SystemCalculator::GetACThroughComponentTerminals(const Locale* t1, const Locale* t2) {
  const std::shared_ptr<Locale> component = CommonParent(t1, t2);
  return component ? ValueOf(*component, Measurable::current) : 0.0f;
}

float SystemCalculator::GetFrequency(const Locale* l1, const Locale* l2) {
  const std::shared_ptr<Locale> component = CommonParent(l1, l2);
  return component ? ValueOf(*component, Measurable::frequency) : 0.0f;
}

ResistorNetwork SystemCalculator::GetResistancesOfNetwork(
    const std::vector<ResistorNetwork::ComponentPath>& paths) {
  return ResistorNetwork::Fold(paths);
}

ResistorNetwork::ComponentPath SystemCalculator::IntersectBranches(
    const std::vector<ResistorNetwork::ComponentPath>& paths) {
  return ResistorNetwork::IntersectBranches(paths);
}

void SystemCalculator::ReturnResistanceSense(const Locale::Path& path) {
  if (SystemController* controller = SystemController::Instance())
    controller->paths.push_back(path);
}

}  // namespace Quorvanta::Electrical
