/*
 * Builds the smaller parts of the electrical model by giving each one its properties, states and
 * state actions. A part's Setup first runs its base's Setup, then puts values into the
 * `properties` map, where other parts can link to them. Later behaviour hangs on state changes: a
 * capacitor loses and regains its capacitance, a door shuts or opens its links, a memory swaps its
 * output. Those handlers use what Setup has filled in, so Setup has to finish before the first
 * state change.
 */
#include "electrical/components/OtherComponents.h"

#include "electrical/SystemController.h"
#include "electrical/components/StateActions.h"
#include "electrical/model/CompoundProperties.h"
#include "electrical/model/DependentPhysicalProperty.h"
#include "electrical/model/DiagramTheme.h"
#include "electrical/model/StateTransition.h"

namespace Quorvanta::Electrical {

// --- Capacitor

void Capacitor::Setup() {
  ElectricalComponent::Setup();
  const std::shared_ptr<Locale> me = shared_from_this();
  properties.insert_or_assign(Measurable::capacitance, PhysicalProperty::New(me, 0.0f));
  if (const std::shared_ptr<Terminal> behind = terminal(1)) {
    behind->properties.insert_or_assign(Measurable::phase,
                                        PhysicalProperty::New<CumulativeDependentPhysicalProperty>(
                                            std::static_pointer_cast<Locale>(behind)));
  }
  // Saving has to come before zeroing, because the exit action writes cachedCapacitance back. A
  // capacitance of 47 reads 0 during the fault and 47 after it; a value set in between is
  // overwritten on leaving the fault.
  OnEnter(*this, StateName::faulted, [](Capacitor& c) {
    const auto capacitance = c.GetProperty(Measurable::capacitance);
    if (!capacitance) return;
    c.cachedCapacitance = capacitance->GetValue();
    capacitance->SetValue(0.0f);
  });
  OnExit(*this, StateName::faulted,
         [](Capacitor& c) { SetPropertyValue(c, Measurable::capacitance, c.cachedCapacitance); });
}

void Capacitor::SetUpDiagramIcons() {
  diagramIcons.insert_or_assign(StateName::normal, WiringDiagramIconEnum::CAPACITOR_NORMAL);
}

void Capacitor::SetUpDiagramColors() {
  ElectricalComponent::SetUpDiagramColors();
  diagramColors.insert_or_assign(StateName::active, DiagramTheme::Highlight2());
}

// --- ElectricLight

void ElectricLight::Setup() {
  ElectricalComponent::Setup();
  auto intensity = PhysicalProperty::New<DependentPhysicalProperty>(shared_from_this());
  intensity->AddDependency(GetProperty(Measurable::current));
  properties.insert_or_assign(Measurable::intensity, intensity);
  const std::shared_ptr<State> normal = GetState(StateName::normal);
  normal->AddTransition(std::make_shared<StateTransition>(GetState(StateName::active),
                                                          ThresholdCondition::greaterThan, kLitPd,
                                                          GetProperty(Measurable::pd)));
  // The index is that of the transition just added, however many the base Setup put there before:
  // with two already present the size is now 3 and the index 2. The way back is what turns the
  // lamp off again.
  normal->ReciprocateTransition(static_cast<int32_t>(normal->transitions.size() - 1));
}

// --- Door

void Door::Setup() {
  Locale::Setup();
  in = AddIsolatedChild<Locale>("in");
  out = AddIsolatedChild<Locale>("out");
  for (const auto& side : {in, out}) {
    auto pressure = PhysicalProperty::New<CumulativeDependentPhysicalProperty>(side);
    auto position = PhysicalProperty::New<CumulativeDependentPhysicalProperty>(side);
    auto constant = PhysicalProperty::New<DependentPhysicalProperty>(side);
    constant->AddDependency(pressure);
    auto volume = PhysicalProperty::New<DependentPhysicalProperty>(side);
    volume->AddDependency(position);
    side->properties.insert_or_assign(Measurable::pressure, pressure);
    side->properties.insert_or_assign(Measurable::position, position);
    side->properties.insert_or_assign(Measurable::constant, constant);
    side->properties.insert_or_assign(Measurable::volume, volume);
  }
  AddState(StateName::active);
  OnEnter(*this, StateName::normal, [](Door& d) { d.Gate(0.0f); });
  OnEnter(*this, StateName::active, [](Door& d) { d.Gate(1.0f); });
}

// Works on the scale factors and leaves the links alone, so a door can open and close repeatedly
// without being linked again: 0 shuts off both values of a side, 1 lets them through. A side that
// lacks a dependent property of that kind is skipped.
void Door::Gate(float scale) {
  for (const auto& side : {in, out}) {
    for (Measurable kind : {Measurable::constant, Measurable::volume}) {
      if (const auto gated = side->GetProperty<DependentPhysicalProperty>(kind)) {
        gated->scaleFactor(scale);
      }
    }
  }
}

void Door::SetUpDiagramIcons() {
  diagramIcons.insert_or_assign(StateName::normal, WiringDiagramIconEnum::DOOR_CLOSED);
  diagramIcons.insert_or_assign(StateName::active, WiringDiagramIconEnum::DOOR_OPEN);
}

// --- Room

void Room::Setup() {
  Locale::Setup();
  properties.insert_or_assign(
      Measurable::pressure,
      PhysicalProperty::New<CumulativeDependentPhysicalProperty>(shared_from_this()));
}

// --- FaultableLocale

void FaultableLocale::Setup() {
  Locale::Setup();
  AddState(StateName::faulted);
}

void ActiveFaultableLocale::Setup() {
  FaultableLocale::Setup();
  AddState(StateName::active);
}

// --- Memory

void Memory::Setup() {
  Locale::Setup();
  OnStateChange.Add(engine::Bind(SelfAs(*this), &Memory::OnStateChanged));
  auto inputNode = AddChild<Locale>();
  inputNode->name = "Input";
  auto outputNode = AddChild<Locale>();
  outputNode->name = "Output";
  input = PhysicalProperty::New<DependentPhysicalProperty>(inputNode);
  inputNode->properties.insert_or_assign(Measurable::constant, input);
  output = PhysicalProperty::New(outputNode, 0.0f);
  outputNode->properties.insert_or_assign(Measurable::constant, output);
  // The saved value starts as the output's 0, so a change to a state other than active before the
  // first activation writes back that 0.
  SavedValue = output->GetValue();
}

// The input is sampled on entering active; later changes of it do not reach the output until the
// next activation. With output 2 and input 5, activation saves 2 and outputs 5, and leaving active
// outputs 2 again.
void Memory::OnStateChanged() {
  if (currentState != StateName::active) {
    output->SetValue(SavedValue);
    return;
  }
  SavedValue = output->GetValue();
  output->SetValue(input->GetValue());
}

// --- Region

void Region::Setup() {
  Locale::Setup();
  // The match is exact and case-sensitive; a region spelled differently gives 0.
  const float za = SystemController::ActivityRegion() == "za" ? 1.0f : 0.0f;
  properties.insert_or_assign(Measurable::constant, PhysicalProperty::New(shared_from_this(), za));
}

// --- PressurizedRegion

void PressurizedRegion::Setup() {
  Locale::Setup();
  properties.insert_or_assign(Measurable::pressure,
                              PhysicalProperty::New<DependentPhysicalProperty>(shared_from_this()));
}

}  // namespace Quorvanta::Electrical
