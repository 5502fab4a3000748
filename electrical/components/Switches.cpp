/*
 * Turns the states of contacts, pressure switches, a changeover and a photocell into wiring and
 * resistance. Each Setup runs its base first and then subscribes actions to the component's
 * states, so most of the work happens later, when a state is entered. Two-terminal switches act
 * through Close and Open of the base, the changeover rewires its three terminals in Throw, and the
 * photocell derives its state from its resistance and asks for network updates.
 */
#include "electrical/components/Switches.h"

#include <string>

#include "electrical/components/StateActions.h"
#include "electrical/model/DependentPhysicalProperty.h"
#include "electrical/model/DerivedProperties.h"
#include "electrical/model/StateTransition.h"
#include "electrical/model/Terminal.h"

namespace Quorvanta::Electrical {

// --- NormallyOpenSwitch

void NormallyOpenSwitch::Setup() {
  Switch::Setup();
  OnEnter(*this, StateName::normal, [](NormallyOpenSwitch& s) { s.Open(kOpenResistance); });
  OnEnter(*this, StateName::active, [](NormallyOpenSwitch& s) { s.Close(kClosedResistance); });
  OnEnter(*this, StateName::faulted, [](NormallyOpenSwitch& s) { s.Close(kClosedResistance); });
}

void NormallyOpenSwitch::SetUpDiagramIcons() {
  diagramIcons.insert_or_assign(StateName::normal, WiringDiagramIconEnum::OPENSWITCH);
  diagramIcons.insert_or_assign(StateName::active, WiringDiagramIconEnum::CLOSEDSWITCH);
}

// --- NormallyClosedSwitch

void NormallyClosedSwitch::Setup() {
  Switch::Setup();
  // The handlers below run only when a state is entered, so the contacts are joined here to
  // conduct from the start. The resistance is left alone until normal is entered.
  if (terminal(0) && terminal(1)) terminal(0)->ConnectTo(terminal(1));
  using S = NormallyClosedSwitch;
  OnEnter(*this, StateName::normal, [](S& s) { s.Close(NormallyOpenSwitch::kClosedResistance); });
  OnEnter(*this, StateName::active, [](S& s) { s.Open(NormallyOpenSwitch::kOpenResistance); });
  OnEnter(*this, StateName::faulted, [](S& s) { s.Open(NormallyOpenSwitch::kOpenResistance); });
}

void NormallyClosedSwitch::SetUpDiagramIcons() {
  diagramIcons.insert_or_assign(StateName::normal, WiringDiagramIconEnum::CLOSEDSWITCH);
  diagramIcons.insert_or_assign(StateName::active, WiringDiagramIconEnum::OPENSWITCH);
}

// --- PressureSwitch

void PressureSwitch::Setup() {
  Switch::Setup();
  properties.insert_or_assign(Measurable::pressure,
                              PhysicalProperty::New<DependentPhysicalProperty>(shared_from_this()));
  // Within this class kOpenResistance is its own 1e7 ohm, not the 1e8 ohm of NormallyOpenSwitch;
  // only the closed value is borrowed.
  OnEnter(*this, StateName::normal, [](PressureSwitch& s) { s.Open(kOpenResistance); });
  OnEnter(*this, StateName::active,
          [](PressureSwitch& s) { s.Close(NormallyOpenSwitch::kClosedResistance); });
  OnEnter(*this, StateName::faulted, [](PressureSwitch& s) { s.Open(kOpenResistance); });
}

void PressureSwitch::SetUpDiagramIcons() {
  diagramIcons.insert_or_assign(StateName::normal, WiringDiagramIconEnum::LPCO_NORMAL);
  diagramIcons.insert_or_assign(StateName::active, WiringDiagramIconEnum::LPCO_ACTIVE);
}

// --- PCO

void PCO::Setup() {
  // The base brings the wiring and the state handlers, so entering active opens these contacts,
  // where a PressureSwitch closes them.
  NormallyClosedSwitch::Setup();
  properties.insert_or_assign(Measurable::pressure,
                              PhysicalProperty::New<DependentPhysicalProperty>(shared_from_this()));
}

// --- ChangeoverSwitch

void ChangeoverSwitch::Setup() {
  Switch::Setup();
  // The third terminal must exist before the loop names it and before the first Throw, which does
  // nothing while a terminal is missing.
  AddTerminal();
  static const char* const kNames[] = {"Common", "Out 1", "Out 2"};
  for (size_t i = 0; i < terminals.size() && i < 3; ++i)
    terminals[i]->name = kNames[i];
  OnEnter(*this, StateName::normal, [](ChangeoverSwitch& s) { s.Throw(1, 2); });
  OnEnter(*this, StateName::active, [](ChangeoverSwitch& s) { s.Throw(2, 1); });
  OnEnter(*this, StateName::faulted, [](ChangeoverSwitch& s) {
    const std::shared_ptr<Terminal> common = s.terminal(0);
    if (common) {
      common->Disconnect(s.terminal(2));
      common->Disconnect(s.terminal(1));
    }
    SetPropertyValue(s, Measurable::resistance, NormallyOpenSwitch::kOpenResistance);
  });
  // Must follow the subscriptions: the first wiring comes from the handler for normal, and one
  // added later would miss this entry.
  TransitionToState(StateName::normal);
}

// Entering active calls Throw(2, 1): Common leaves Out 1 and joins Out 2, then Out 1 loses its
// link to the switch and Out 2 gains one. All three terminals are checked before anything changes,
// so a missing one never leaves the switch half thrown.
void ChangeoverSwitch::Throw(size_t on, size_t off) {
  const std::shared_ptr<Terminal> common = terminal(0);
  const std::shared_ptr<Terminal> onTerminal = terminal(on);
  const std::shared_ptr<Terminal> offTerminal = terminal(off);
  if (!common || !onTerminal || !offTerminal) return;
  const std::shared_ptr<Locale> self = shared_from_this();
  common->Disconnect(offTerminal);
  common->ConnectTo(onTerminal);
  offTerminal->Disconnect(self);
  onTerminal->ConnectTo(self);
  SetPropertyValue(*this, Measurable::resistance, kResistance);
  if (const auto offCurrent = offTerminal->currentProperty()) offCurrent->ClearDependencies();
  if (const auto onCurrent = onTerminal->currentProperty()) {
    if (const std::shared_ptr<PhysicalProperty> mine = GetProperty(Measurable::current)) {
      // Clearing first leaves the switch's current as the sole dependency, however often this side
      // is thrown.
      onCurrent->ClearDependencies();
      onCurrent->AddDependency(mine);
    }
  }
}

std::vector<std::array<float, 2>> ChangeoverSwitch::terminalPos() {
  return {{0.9f, 0.5f}, {0.1f, 0.75f}, {0.1f, 0.28f}};
}

std::shared_ptr<Locale> ChangeoverSwitch::GetChild(const std::vector<int32_t>& indices,
                                                   int32_t depth, const ErrorSink& onError) {
  // The path must end at this depth: with indices {4, 0, 1} and depth 2, 2 + 1 equals the size and
  // position 1 gives "Out 1", while depth 1 is an error. The negative test comes first because -1
  // cast to size_t wraps, and adding 1 gives 0, the size of an empty path.
  if (depth < 0 || static_cast<size_t>(depth) + 1 != indices.size()) {
    onError("A changeover switch has no locale below its terminals. Locale " + name);
    return nullptr;
  }
  const int32_t position = indices[static_cast<size_t>(depth)];
  if (position < 0 || position > 2 || static_cast<size_t>(position) >= terminals.size()) {
    onError("Terminal index " + std::to_string(position) + " out of bounds for changeover " + name);
    return nullptr;
  }
  return terminals[static_cast<size_t>(position)];
}

void ChangeoverSwitch::SetUpDiagramIcons() {
  diagramIcons.insert_or_assign(StateName::normal, WiringDiagramIconEnum::CHANGEOVERSWITCH_NORMAL);
  diagramIcons.insert_or_assign(StateName::active, WiringDiagramIconEnum::CHANGEOVERSWITCH_ACTIVE);
}

// --- Photocell

void Photocell::Setup() {
  ElectricalComponent::Setup();
  auto resistance = PhysicalProperty::New<LightDependentResistance>(shared_from_this());
  properties.insert_or_assign(Measurable::resistance, resistance);
  const std::shared_ptr<State> active = GetState(StateName::active);
  active->AddTransition(std::make_shared<StateTransition>(
      GetState(StateName::normal), ThresholdCondition::greaterThan, kActiveResistance, resistance));
  // The transition just added is the last one, hence size - 1. With its mirror, a rise to 120000
  // ohm leaves active and a fall to 80000 ohm returns to it.
  active->ReciprocateTransition(static_cast<int32_t>(active->transitions.size() - 1));
  OnEnter(*this, StateName::active, [](Photocell& p) { p.UpdateNetworks(); });
  OnExit(*this, StateName::active, [](Photocell& p) { p.UpdateNetworks(); });
}

}  // namespace Quorvanta::Electrical
