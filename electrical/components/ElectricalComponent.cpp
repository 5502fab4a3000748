/*
 * Builds the common two-terminal component and passes events between it and its terminals. Setup
 * creates the properties, terminals and states; the numbering then reports circuit nodes through
 * TerminalHasNode, and isolation and phases go out to the terminals. The terminal list and the
 * node list share positions, so the order of terminals must not change after set-up.
 */
#include "electrical/components/ElectricalComponent.h"

#include <algorithm>
#include <string>

#include "electrical/model/ElectricalProperties.h"
#include "electrical/model/Terminal.h"

namespace Quorvanta::Electrical {

void ElectricalComponent::Setup() {
  Locale::Setup();
  const std::shared_ptr<Locale> me = shared_from_this();
  auto resistance = PhysicalProperty::New<Resistance>(me);
  properties.insert_or_assign(Measurable::resistance, resistance);
  resistance->SetValue(kDefaultResistance);
  properties.insert_or_assign(Measurable::pd, PhysicalProperty::New<Pd>(me));
  properties.insert_or_assign(Measurable::current, PhysicalProperty::New<Current>(me));
  // Room for the two terminals made here, in each list that holds them.
  children.reserve(2);
  connectedTo.reserve(2);
  terminals.reserve(2);
  AddTerminal();
  AddTerminal();
  AddState(StateName::active);
  AddState(StateName::faulted);
}

std::shared_ptr<Terminal> ElectricalComponent::AddTerminal() {
  auto terminal = AddChild<Terminal>();
  // The name is taken before the push, so the first terminal is "T0" and the second "T1".
  terminal->name = "T" + std::to_string(terminals.size());
  terminals.push_back(terminal);
  return terminal;
}

std::vector<std::shared_ptr<Terminal>> ElectricalComponent::allTerminals() {
  return terminals;
}

std::vector<std::array<float, 2>> ElectricalComponent::terminalPos() {
  return {{0.1f, 0.5f}, {0.9f, 0.5f}};
}

void ElectricalComponent::TerminalHasNode(const std::shared_ptr<Terminal>& terminal,
                                          int32_t nodeIndex) {
  // Terminals added since the last call get a slot here, holding 0 until their own node is
  // reported. With two terminals, reporting node 7 for "T1" on an empty list gives {0, 7}.
  if (nodes.size() != terminals.size()) nodes.resize(terminals.size(), 0);
  const auto it = std::find(terminals.begin(), terminals.end(), terminal);
  if (it != terminals.end()) nodes[static_cast<size_t>(it - terminals.begin())] = nodeIndex;
}

std::shared_ptr<Terminal> ElectricalComponent::terminal(size_t position) const {
  return position < terminals.size() ? terminals[position] : nullptr;
}

void ElectricalComponent::Isolate() {
  // Holds the component alive for the whole loop, as a state change can run other code. The loop
  // also walks a copy of the terminal list.
  const std::shared_ptr<Locale> self = shared_from_this();
  for (const auto& t : allTerminals()) {
    if (t) t->TransitionToState(StateName::isolated);
  }
}

void ElectricalComponent::Reconnect() {
  const std::shared_ptr<Locale> self = shared_from_this();
  for (const auto& t : allTerminals()) {
    if (t) t->TransitionToState(StateName::normal);
  }
}

void ElectricalComponent::PropagatePhase(const std::shared_ptr<Locale>& from,
                                         const std::shared_ptr<PhysicalProperty>& phase) {
  const std::shared_ptr<Locale> self = shared_from_this();
  for (const auto& t : allTerminals()) {
    // Skipping the terminal the phase came from keeps it from being sent straight back.
    if (t && t != from) t->PropagatePhase(self, phase);
  }
}

}  // namespace Quorvanta::Electrical
