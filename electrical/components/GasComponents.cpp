/*
 * Builds the gas, pressure and heat nodes and the rules that tie their properties together. Each
 * Setup first runs its base, which supplies the normal state and the inherited properties, then
 * adds properties and hangs the behaviour on them. Valves, supply lines, burners and contributors
 * act on entering or leaving a state; a pressure vessel reacts to value changes; the heat
 * exchanger moves on each tick. Nodes affect one another through dependent properties, not by
 * direct calls.
 */
#include "electrical/components/GasComponents.h"

#include <cmath>
#include <string>

#include "electrical/SystemController.h"
#include "electrical/components/StateActions.h"
#include "electrical/model/CompoundProperties.h"
#include "electrical/model/DependentPhysicalProperty.h"
#include "electrical/model/DiagramTheme.h"
#include "electrical/model/StateTransition.h"
#include "engine/core/Log.h"

namespace Quorvanta::Electrical {

namespace {

// Overwrites whatever property the node had under this kind, so pointers taken to the old one
// earlier no longer refer to the node's property.
std::shared_ptr<DependentPhysicalProperty> DependentOn(const std::shared_ptr<Locale>& node,
                                                       Measurable kind) {
  auto property = PhysicalProperty::New<DependentPhysicalProperty>(node);
  node->properties.insert_or_assign(kind, property);
  return property;
}

// Lands exactly on the target instead of overshooting: from 20 towards 21 by 0.75 gives 20.75,
// then 21. A step of 0 leaves the value where it is.
float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace

// --- GasValve

void GasValve::Setup() {
  ElectricalComponent::Setup();
  DependentOn(shared_from_this(), Measurable::pressure);
  const std::shared_ptr<State> normal = GetState(StateName::normal);
  normal->AddTransition(std::make_shared<StateTransition>(GetState(StateName::active),
                                                          ThresholdCondition::greaterOrEqual,
                                                          kOpenVolts, GetProperty(Measurable::pd)));
  // The index is that of the transition just added, so the pd rule is the one reversed even if the
  // base set-up already gave normal other transitions.
  normal->ReciprocateTransition(static_cast<int32_t>(normal->transitions.size() - 1));
  OnEnter(*this, StateName::normal, [](GasValve& valve) {
    auto outlet = valve.GetProperty<DependentPhysicalProperty>(Measurable::pressure);
    if (!outlet) return;
    // A closed or faulted valve's scale is 0; remembering that would lose the authored one.
    if (outlet->scaleFactor() != 0.0f) valve.cachedPressureScale = outlet->scaleFactor();
    outlet->scaleFactor(0.0f);
  });
  OnEnter(*this, StateName::active, [](GasValve& valve) {
    auto outlet = valve.GetProperty<DependentPhysicalProperty>(Measurable::pressure);
    if (!outlet) return;
    // Puts back the scale saved on closing: an authored 0.5 is saved and set to 0 in normal, then
    // returns as 0.5 here. With nothing saved, 1 passes the linked pressure on unscaled.
    outlet->scaleFactor(valve.cachedPressureScale != 0.0f ? valve.cachedPressureScale : 1.0f);
  });
  OnEnter(*this, StateName::faulted, [](GasValve& valve) {
    if (auto outlet = valve.GetProperty<DependentPhysicalProperty>(Measurable::pressure)) {
      // A valve that faults while closed already has scale 0, so the scale saved on closing is
      // kept.
      if (outlet->scaleFactor() != 0.0f) valve.cachedPressureScale = outlet->scaleFactor();
      outlet->scaleFactor(0.0f);
    }
    const std::shared_ptr<PhysicalProperty> r = valve.GetProperty(Measurable::resistance);
    if (r) {
      valve.cachedResistance = r->GetValue();
      // A dependent resistance takes its value from other properties, so a plain one takes its
      // place to hold the fault value. A plain resistance is simply overwritten.
      if (std::dynamic_pointer_cast<DependentPhysicalProperty>(r)) {
        valve.properties.insert_or_assign(
            Measurable::resistance,
            PhysicalProperty::New(valve.shared_from_this(), kFaultedResistance));
      } else {
        r->SetValue(kFaultedResistance);
      }
    }
    valve.UpdateElectrical();
  });
  OnExit(*this, StateName::faulted, [](GasValve& valve) {
    // Writes back the value saved on entry, for example 240 after 100000. The electrical update
    // follows the write so that it works from the restored resistance.
    SetPropertyValue(valve, Measurable::resistance, valve.cachedResistance);
    valve.UpdateElectrical();
  });
}

void GasValve::SetUpDiagramIcons() {
  diagramIcons.insert_or_assign(StateName::normal, WiringDiagramIconEnum::RESISTIVELOAD_NORMAL);
}

void GasValve::SetUpDiagramColors() {
  ElectricalComponent::SetUpDiagramColors();
  // Comes after the base call so that this colour wins over one the base may have set for active.
  diagramColors.insert_or_assign(StateName::active, DiagramTheme::Highlight2());
}

// --- GasSupplyLine

void GasSupplyLine::Setup() {
  Locale::Setup();
  const std::shared_ptr<Locale> me = shared_from_this();
  properties.insert_or_assign(Measurable::pressure, PhysicalProperty::New(me, 0.0f));
  properties.insert_or_assign(Measurable::constant, PhysicalProperty::New(me, 0.0f));
  AddState(StateName::faulted);
  OnEnter(*this, StateName::faulted, [](GasSupplyLine& line) {
    const auto constant = line.GetProperty(Measurable::constant);
    // A constant of 0 counts as not set and leaves the low pressure as it was. With a constant of
    // 3 and a pressure of 7, the fault saves 7 and sets 3, and its end brings back 7.
    if (constant && constant->GetValue() != 0.0f) line.lowPressure = constant->GetValue();
    if (const auto pressure = line.GetProperty(Measurable::pressure)) {
      // The normal pressure is read at the moment of the fault, so the initial 7 is only a
      // starting value. A pressure written during the fault is lost when the fault ends.
      line.normalPressure = pressure->GetValue();
      pressure->SetValue(line.lowPressure);
    }
  });
  OnExit(*this, StateName::faulted, [](GasSupplyLine& line) {
    SetPropertyValue(line, Measurable::pressure, line.normalPressure);
  });
}

// --- Burner

void Burner::Setup() {
  Locale::Setup();
  const std::shared_ptr<Locale> me = shared_from_this();
  auto temperature = DependentOn(me, Measurable::temperature);
  auto pressure = DependentOn(me, Measurable::pressure);
  properties.insert_or_assign(Measurable::constant, PhysicalProperty::New(me, 0.0f));
  const std::shared_ptr<State> active = AddState(StateName::active);
  // Both conditions must hold at once, and both are strict: temperature 5 with pressure 1 does not
  // light the burner, temperature 5 with pressure 3 does.
  auto light = std::make_shared<StateTransitionMultiAND>(active);
  light->AddCondition(temperature, 1.0f, ThresholdCondition::greaterThan);
  light->AddCondition(pressure, 1.0f, ThresholdCondition::greaterThan);
  GetState(StateName::normal)->AddTransition(light);
  // Only the pressure is tested, so a lit burner keeps burning after the ignition cools. Lighting
  // needs more than 1 and going out needs 1 or less, so no pressure satisfies both rules.
  active->AddTransition(std::make_shared<StateTransition>(
      GetState(StateName::normal), ThresholdCondition::lessOrEqual, 1.0f, pressure));
  // The constant carries the heat output, which other nodes can follow through a property link.
  OnEnter(*this, StateName::active,
          [](Burner& b) { SetPropertyValue(b, Measurable::constant, kHeatOutput); });
  OnEnter(*this, StateName::normal,
          [](Burner& b) { SetPropertyValue(b, Measurable::constant, 0.0f); });
}

void Burner::SetUpDiagramIcons() {
  diagramIcons.insert_or_assign(StateName::normal, WiringDiagramIconEnum::BURNER_NORMAL);
}

void Burner::SetUpDiagramColors() {
  Locale::SetUpDiagramColors();
  diagramColors.insert_or_assign(StateName::active, DiagramTheme::Highlight2());
}

// --- PressureVessel

void PressureVessel::Setup() {
  Locale::Setup();
  AddState(StateName::unsealed);
  const std::shared_ptr<Locale> me = shared_from_this();
  temperature = PhysicalProperty::New<EquilibratedDependentPhysicalProperty>(me);
  pressure = PhysicalProperty::New<EquilibratedDependentPhysicalProperty>(me);
  molNumber = PhysicalProperty::New(me, 0.0f);
  properties.insert_or_assign(Measurable::temperature, temperature);
  properties.insert_or_assign(Measurable::pressure, pressure);
  properties.insert_or_assign(Measurable::constant, molNumber);
  const auto self = SelfAs(*this);
  temperature->OnValueChanged.Add(engine::Bind(self, &PressureVessel::OnValueChangedTemp));
  pressure->OnValueChanged.Add(engine::Bind(self, &PressureVessel::OnValueChangedPres));
  molNumber->OnValueChanged.Add(engine::Bind(self, &PressureVessel::OnValueChangedMol));
  if (SystemController* controller = SystemController::Instance()) {
    // The listener holds only a weak pointer, so it does not keep the vessel alive; if the vessel
    // is gone by the time the event comes, nothing happens.
    const std::weak_ptr<PressureVessel> weak = self;
    controller->AddModelListener(
        controller->onLocalesBuilt, engine::Delegate<>([weak] {
          auto vessel = weak.lock();
          // Checked once the nodes are built because the amount starts at 0 here, and the
          // definition's value is applied only after set-up.
          if (vessel && vessel->molNumber && vessel->molNumber->GetValue() == 0.0f) {
            engine::Log::Warning("Pressure vessel '" + vessel->name +
                                 "' holds no gas (constant 0): its temperature will "
                                 "not follow its pressure");
          }
        }));
  }
}

void PressureVessel::OnValueChangedTemp(float) {
  // Assigns the value field instead of calling SetValue, so the temperature and pressure handlers
  // do not set each other off in turn. An amount of 2 at temperature 150 gives pressure 300.
  pressure->value = molNumber->GetValue() * temperature->value;
}

void PressureVessel::OnValueChangedPres(float p) {
  const float amount = molNumber->GetValue();
  // With amount 0 the division has no usable result, so the temperature stays. With amount 2, a
  // pressure of 300 gives 150.
  if (amount != 0.0f) temperature->value = p / amount;
}

void PressureVessel::OnValueChangedMol(float) {
  const float amount = molNumber->GetValue();
  // A change of amount keeps the temperature and moves the pressure: going from 2 to 3 at 150
  // gives 450, and dividing back yields 150 again. The pressure must be computed first, since the
  // next line reads it.
  pressure->value = amount * temperature->value;
  if (amount != 0.0f) temperature->value = pressure->value / amount;
}

// --- ChangeoverValve

void ChangeoverValve::Setup() {
  ElectricalComponent::Setup();
  input1 = AddChild<PressureVessel>();
  input1->name = "Input1";
  input2 = AddChild<PressureVessel>();
  input2->name = "Input2";
  const std::shared_ptr<Locale> me = shared_from_this();
  DependentOn(me, Measurable::pressure);
  DependentOn(me, Measurable::temperature);
  // Entering a state is what switches the source vessel; the vessels themselves are not changed.
  OnEnter(*this, StateName::normal, [](ChangeoverValve& v) { v.Follow(v.input1); });
  OnEnter(*this, StateName::active, [](ChangeoverValve& v) { v.Follow(v.input2); });
}

void ChangeoverValve::Follow(const std::shared_ptr<PressureVessel>& vessel) {
  if (!vessel) return;
  for (const Measurable kind : {Measurable::pressure, Measurable::temperature}) {
    auto own = GetProperty<DependentPhysicalProperty>(kind);
    // A kind that is missing or is no longer a dependent property is skipped, and the other kind
    // is still switched.
    if (!own) continue;
    // The old link has to go first, or after a switch the valve would depend on both vessels at
    // once.
    own->ClearDependencies();
    own->AddDependency(vessel->GetProperty(kind));
  }
}

// --- HeatExchanger

void HeatExchanger::Setup() {
  Locale::Setup();
  // Makes one named child with a temperature. Inlets get a dependent property that can follow
  // other nodes; outlets get a plain one, because Tick writes it.
  auto side = [this](const char* sideName, bool input) {
    auto child = AddChild<Locale>();
    child->name = sideName;
    std::shared_ptr<PhysicalProperty> t =
        input ? std::static_pointer_cast<PhysicalProperty>(
                    PhysicalProperty::New<DependentPhysicalProperty>(child))
              : PhysicalProperty::New(child, 0.0f);
    child->properties.insert_or_assign(Measurable::temperature, t);
    return t;
  };
  input1Temp = side("Input 1", true);
  output1Temp = side("Output 1", false);
  input2Temp = side("Input 2", true);
  output2Temp = side("Output 2", false);
  speed = DependentOn(shared_from_this(), Measurable::speed);
  // Ticks come from the controller, so an exchanger set up without one is not registered and its
  // outlets stay at 0 unless something else calls Tick.
  if (SystemController* controller = SystemController::Instance())
    controller->AddTickable(std::static_pointer_cast<ITickable>(SelfAs(*this)));
}

void HeatExchanger::ReplaceProperty(Measurable m) {
  Locale::ReplaceProperty(m);
  // The member is a direct pointer to the property, so without this step Tick would go on reading
  // the replaced one. The base call comes first because it puts the new property in place.
  if (m == Measurable::speed) {
    if (auto replaced = GetProperty(Measurable::speed)) speed = replaced;
  }
}

void HeatExchanger::Tick() {
  // Done on the first tick and not in Setup, when the inlets have no links yet. Without it the
  // outlets would climb from 0 instead of starting at their own inlet's temperature.
  if (!inited) {
    output1Temp->SetValue(input1Temp->GetValue());
    output2Temp->SetValue(input2Temp->GetValue());
    inited = true;
  }
  const float step = speed->GetValue();
  // The targets are the inlets, not the other outlet, so the order of the two moves does not
  // matter. With inlets at 80 and 20 and speed 5, the first tick gives 75 and 25, the next 70 and
  // 30, and steady inlets end at 20 and 80.
  output1Temp->SetValue(MoveTowards(output1Temp->GetValue(), input2Temp->GetValue(), step));
  output2Temp->SetValue(MoveTowards(output2Temp->GetValue(), input1Temp->GetValue(), step));
}

// --- PressureContributor

void PressureContributor::Setup() {
  Randomizer::Setup();
  const std::shared_ptr<Locale> me = shared_from_this();
  auto pressure = DependentOn(me, Measurable::pressure);
  // The constant must already exist, which is why the randomizer's set-up runs first.
  pressure->AddDependency(GetProperty(Measurable::constant));
  AddState(StateName::active);
  // Scaling gates the pressure without touching the link or the drawn constant: 1 lets the draw
  // through, 0 makes the pressure read 0. The update follows the new scale so that it sees the
  // gated value.
  auto gate = [](PressureContributor& c, float scale) {
    if (auto p = c.GetProperty<DependentPhysicalProperty>(Measurable::pressure))
      p->scaleFactor(scale);
    c.UpdateElectrical();
  };
  OnEnter(*this, StateName::active, [gate](PressureContributor& c) { gate(c, 1.0f); });
  OnEnter(*this, StateName::normal, [gate](PressureContributor& c) { gate(c, 0.0f); });
}

void PressureContributor::SetUpDiagramIcons() {
  diagramIcons.insert_or_assign(StateName::normal, WiringDiagramIconEnum::INTAKE);
}

void PressureContributor::SetUpDiagramColors() {
  Locale::SetUpDiagramColors();
  // Set after the base colours so that it replaces one they may hold for active.
  diagramColors.insert_or_assign(StateName::active, DiagramTheme::Highlight2());
}

}  // namespace Quorvanta::Electrical
