#include "electrical/SystemCalculator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "electrical/SystemController.h"
#include "electrical/model/ITerminals.h"
#include "electrical/model/Locale.h"
#include "electrical/model/PhysicalProperty.h"
#include "electrical/model/Terminal.h"

namespace Quorvanta::Electrical {

namespace {

float ValueOf(const Locale& node, Measurable kind) {
  const std::shared_ptr<PhysicalProperty> property = node.GetProperty(kind);
  return property ? property->GetValue() : 0.0f;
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

}  // namespace Quorvanta::Electrical
