/*
 * Models devices that turn one voltage into another, plus a diode, on top of resistive loads and
 * sources. In the transformer, inverter and optimizer, property changes drive the work: a handler
 * recomputes voltages or resistances, writes them into the child parts or the device itself and
 * asks for a new solve or a network rebuild. Solved values come back through the controller's
 * listeners or through transitions that watch a pd. Fault and trip flags are kept beside the
 * properties, so that a property change during a fault does not switch an output back on.
 */
#include "electrical/components/PowerConversion.h"

#include "electrical/SystemCalculator.h"
#include "electrical/SystemController.h"
#include "electrical/components/Loads.h"
#include "electrical/components/StateActions.h"
#include "electrical/components/VoltageControlledSource.h"
#include "electrical/model/CompoundProperties.h"
#include "electrical/model/DependentPhysicalProperty.h"
#include "electrical/model/StateTransition.h"
#include "electrical/model/Terminal.h"

namespace Quorvanta::Electrical {

// --- Transformer

void Transformer::Setup() {
  Locale::Setup();
  const std::shared_ptr<Locale> me = shared_from_this();
  auto ratio = PhysicalProperty::New(me, 0.0f);
  properties.insert_or_assign(Measurable::constant, ratio);
  auto resistance = PhysicalProperty::New(me, 0.0f);
  properties.insert_or_assign(Measurable::resistance, resistance);
  primary = AddIsolatedChild<ResistiveLoad>("Primary");
  auto primaryResistance =
      PhysicalProperty::New<DependentPhysicalProperty>(std::static_pointer_cast<Locale>(primary));
  primaryResistance->AddDependency(resistance);
  primary->properties.insert_or_assign(Measurable::resistance, primaryResistance);
  secondary = AddIsolatedChild<VoltageControlledSource>("Secondary");
  // The handler is attached after the secondary exists and before the default is set, so that the
  // step from 0 to 0.1 runs OnRatioChanged and puts 0.1 into the secondary's scaleFactor.
  FollowRatio(ratio);
  secondary->master = primary;
  ratio->SetValue(kDefaultRatio);

  if (SystemController* controller = SystemController::Instance()) {
    controller->AddModelListener(controller->updateElectricalValues,
                                 engine::Bind(SelfAs(*this), &Transformer::MirrorSecondaryPd));
  }
  AddState(StateName::faulted);
  // The flag keeps OnRatioChanged from lifting the 0 while the fault lasts. A ratio set to 0.5 in
  // the meantime stays in `constant` and is read from there on exit, so the secondary then runs at
  // 0.5.
  OnEnter(*this, StateName::faulted, [](Transformer& t) {
    t.faulted_ = true;
    t.secondary->scaleFactor = 0.0f;
  });
  OnExit(*this, StateName::faulted, [](Transformer& t) {
    t.faulted_ = false;
    const auto r = t.GetProperty(Measurable::constant);
    t.secondary->scaleFactor = r ? r->GetValue() : 0.0f;
  });
}

void Transformer::FollowRatio(const std::shared_ptr<PhysicalProperty>& ratio) {
  if (!ratio) return;
  ratio->OnValueChanged.Add(engine::Bind(SelfAs(*this), &Transformer::OnRatioChanged));
}

void Transformer::OnRatioChanged(float ratio) {
  if (!faulted_) secondary->scaleFactor = ratio;
  UpdateElectrical();  // the new ratio takes effect at the next solve
}

void Transformer::ReplaceProperty(Measurable m) {
  if (m != Measurable::constant) return;
  const std::shared_ptr<PhysicalProperty> ratio = GetProperty(Measurable::constant);
  if (!ratio) return;
  // Clearing first keeps the handler from being attached twice if this property already had it,
  // but it also drops listeners that others put on the ratio. The factor is then copied by hand,
  // since attaching a handler does not run it.
  ratio->ClearOnValueChanged();
  FollowRatio(ratio);
  if (!faulted_) secondary->scaleFactor = ratio->GetValue();
}

// The sign follows the terminals: 11 V at terminal 0 and 0 V at terminal 1 give 11, the reverse
// gives -11.
void Transformer::MirrorSecondaryPd() {
  const std::shared_ptr<Terminal> t0 = secondary->terminal(0);
  const std::shared_ptr<Terminal> t1 = secondary->terminal(1);
  const float pd = SystemCalculator::GetPotentialAtTerminal(t0.get()) -
                   SystemCalculator::GetPotentialAtTerminal(t1.get());
  SetPropertyValue(*secondary, Measurable::pd, pd);
}

std::vector<std::shared_ptr<Terminal>> Transformer::allTerminals() {
  return {primary->terminal(0), primary->terminal(1), secondary->terminal(0),
          secondary->terminal(1)};
}

// Listed in the order of allTerminals, so the two lists must change together.
std::vector<std::array<float, 2>> Transformer::terminalPos() {
  return {{0.14f, 0.86f}, {0.86f, 0.86f}, {0.14f, 0.14f}, {0.86f, 0.14f}};
}

void Transformer::SetUpDiagramIcons() {
  diagramIcons.insert_or_assign(StateName::normal, WiringDiagramIconEnum::TRANSFORMER_NORMAL);
}

// --- Inverter

void Inverter::Setup() {
  Locale::Setup();
  const std::shared_ptr<Locale> me = shared_from_this();
  dcInput = AddChild<ResistiveLoad>();
  dcInput->name = "DC Input";
  dcInput->terminal(0)->name = "+";
  dcInput->terminal(1)->name = "-";
  resistanceDC = dcInput->GetProperty(Measurable::resistance);

  auto power = PhysicalProperty::New<CumulativeDependentPhysicalProperty>(me);
  requestedCurrent = PhysicalProperty::New(me, 0.0f);
  workingVoltage = PhysicalProperty::New(me, 0.0f);
  // This voltage divides the power in OnPowerChanged, so it has to be nonzero before a power
  // arrives. That handler also writes L1pd and L2pd, which are filled further down, so the power
  // must not change until Setup is through.
  workingVoltage->SetValue(kWorkingVoltage);
  properties.insert_or_assign(Measurable::power, power);
  properties.insert_or_assign(Measurable::current, requestedCurrent);
  properties.insert_or_assign(Measurable::pd, workingVoltage);
  const std::shared_ptr<Inverter> self = SelfAs(*this);
  power->OnValueChanged.Add(engine::Bind(self, &Inverter::OnPowerChanged));
  if (SystemController* controller = SystemController::Instance()) {
    controller->AddModelListener(controller->onSystemReady,
                                 engine::Bind(self, &Inverter::InitPower));
  }
  OnEnterOf(*this, *dcInput, StateName::faulted,
            [](Inverter& inv) { inv.resistanceDC->SetValue(1e8f); });
  OnExitOf(*this, *dcInput, StateName::faulted, [](Inverter& inv) { inv.InitPower(); });

  auto l1 = AddIsolatedChild<Source>("L1");
  L1pd = l1->GetProperty(Measurable::pd);
  SetPropertyValue(*l1, Measurable::phase, 120.0f);
  auto l2 = AddIsolatedChild<Source>("L2");
  L2pd = l2->GetProperty(Measurable::pd);
  SetPropertyValue(*l2, Measurable::phase, 240.0f);

  GFCI = AddIsolatedChild<ElectricalComponent>("GFCI");
  GFCI->terminal(0)->name = "Gnd term";
  GFCI->terminal(1)->name = "NC";
  GFCI->terminal(1)->ConnectTo(dcInput->terminal(1));
  SetPropertyValue(*GFCI, Measurable::resistance, 200.0f);
  // The trip point of 0.1 V over 200 ohm corresponds to a current of 0.5 mA. No way back is added
  // here, unlike for a lamp, which is why the trip holds after the current has gone.
  GFCI->GetState(StateName::normal)
      ->AddTransition(std::make_shared<StateTransition>(GFCI->GetState(StateName::active),
                                                        ThresholdCondition::greaterThan, 0.1f,
                                                        GFCI->GetProperty(Measurable::pd)));
  OnEnterOf(*this, *GFCI, StateName::active, [](Inverter& inv) {
    inv.gfciActive_ = true;
    inv.Cutout(true);
  });
  // The flag is cleared before OutputCut is asked, so the answer rests on the remaining causes: an
  // inverter that is still faulted or has 0 W stays at 0 V when the GFCI leaves active.
  OnExitOf(*this, *GFCI, StateName::active, [](Inverter& inv) {
    inv.gfciActive_ = false;
    inv.Cutout(inv.OutputCut());
  });

  AddState(StateName::faulted);
  OnEnter(*this, StateName::faulted, [](Inverter& inv) {
    inv.faulted_ = true;
    inv.Cutout(true);
  });
  OnExit(*this, StateName::faulted, [](Inverter& inv) {
    inv.faulted_ = false;
    inv.Cutout(inv.OutputCut());
  });
}

void Inverter::InitPower() {
  if (const auto power = GetProperty(Measurable::power)) OnPowerChanged(power->GetValue());
}

// For 3500 W at 350 V the current is 10 A and the resistance 35 ohm. power_ is stored first
// because OutputCut reads it at the end.
void Inverter::OnPowerChanged(float power) {
  power_ = power;
  const float volts = workingVoltage->GetValue();
  const float current = power / volts;
  requestedCurrent->SetValue(current);
  resistanceDC->SetValue(volts / current);  // infinite at 0 W: an open circuit
  Cutout(OutputCut());
}

bool Inverter::OutputCut() const {
  return power_ == 0.0f || gfciActive_ || faulted_;
}

void Inverter::Cutout(bool cut) {
  const float volts = cut ? 0.0f : kOutputVoltage;
  L1pd->SetValue(volts);
  L2pd->SetValue(volts);
  if (SystemController* controller = SystemController::Instance()) controller->UpdateNetworks();
}

// --- DCOptimizer

void DCOptimizer::Setup() {
  Source::Setup();
  const std::shared_ptr<Locale> me = shared_from_this();
  potentialDiff = GetProperty(Measurable::pd);
  terminal(0)->name = "+";
  terminal(1)->name = "-";
  power = PhysicalProperty::New<DependentPhysicalProperty>(me);
  properties.insert_or_assign(Measurable::power, power);
  auto current = PhysicalProperty::New<DependentPhysicalProperty>(me);
  properties.insert_or_assign(Measurable::constant, current);
  current->OnValueChanged.Add(engine::Bind(SelfAs(*this), &DCOptimizer::OnCurrentChanged));
}

// With 300 W, 10 A gives 30 V; the 0 A case is caught before the division.
void DCOptimizer::OnCurrentChanged(float current) {
  potentialDiff->SetValue(current == 0.0f ? 1.0f : power->GetValue() / current);
  if (SystemController* controller = SystemController::Instance()) controller->UpdateNetworks();
}

// --- Diode

void Diode::Setup() {
  ElectricalComponent::Setup();
  anode = terminal(0);
  cathode = terminal(1);
  anode->name = "anode";
  cathode->name = "cathode";
  // Set directly as well as on entering normal, so the diode has its forward resistance from the
  // start.
  SetPropertyValue(*this, Measurable::resistance, kForwardResistance);
  OnEnter(*this, StateName::normal,
          [](Diode& d) { SetPropertyValue(d, Measurable::resistance, kForwardResistance); });
  OnEnter(*this, StateName::faulted,
          [](Diode& d) { SetPropertyValue(d, Measurable::resistance, kFaultedResistance); });
}

const Locale* Diode::traceEntry() const {
  return anode.get();
}

}  // namespace Quorvanta::Electrical
