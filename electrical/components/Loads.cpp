/*
 * Sets up resistive loads and temperature-operated switches on top of the electrical component and
 * switch bases. Setup() runs the base Setup() first, then stores properties in the shared
 * `properties` map and registers actions for entering and leaving states, where the later work
 * happens. The two loads become active on current and take a high resistance during a fault, with
 * the old value kept in cachedResistance. The thermistor extends the thermostat and has
 * SteinhartHart() write its resistance when its temperature changes.
 */
#include "electrical/components/Loads.h"

#include <cmath>

#include "electrical/components/StateActions.h"
#include "electrical/model/DependentPhysicalProperty.h"
#include "electrical/model/DiagramTheme.h"
#include "electrical/model/StateTransition.h"
#include "electrical/model/Terminal.h"

namespace Quorvanta::Electrical {

namespace {

// normal -> active while `current` is above 0.01 A, and back.
void AddCurrentTransitions(Locale& node) {
  const std::shared_ptr<State> normal = node.GetState(StateName::normal);
  normal->AddTransition(std::make_shared<StateTransition>(
      node.GetState(StateName::active), ThresholdCondition::greaterThan,
      ResistiveLoad::kActiveCurrent, node.GetProperty(Measurable::current)));
  // The call takes an index, so it must directly follow AddTransition: size() - 1 is the
  // transition just added, for example 0 when normal had none before.
  normal->ReciprocateTransition(static_cast<int32_t>(normal->transitions.size() - 1));
}

void ActiveHighlight(Locale& node) {
  node.diagramColors.insert_or_assign(StateName::active, DiagramTheme::Highlight2());
}

}  // namespace

// --- ResistiveLoad

void ResistiveLoad::Setup() {
  ElectricalComponent::Setup();
  AddCurrentTransitions(*this);
  // The value is read before it is overwritten, because the exit action can restore only what is
  // cached: 12 ohm is cached, 100000 is set, and 12 comes back. Without a resistance property 0 is
  // cached.
  OnEnter(*this, StateName::faulted, [](ResistiveLoad& load) {
    const std::shared_ptr<PhysicalProperty> r = load.GetProperty(Measurable::resistance);
    load.cachedResistance = r ? r->GetValue() : 0.0f;
    // A motor's windings, whose resistance is a dependent property, take this branch. Only the map
    // entry changes, so a pointer to the old property held elsewhere still leads to the old one.
    if (std::dynamic_pointer_cast<DependentPhysicalProperty>(r)) {
      load.properties.insert_or_assign(
          Measurable::resistance,
          PhysicalProperty::New(load.shared_from_this(), kFaultedResistance));
    } else if (r) {
      r->SetValue(kFaultedResistance);
    }
    load.UpdateElectrical();
  });
  OnExit(*this, StateName::faulted, [](ResistiveLoad& load) {
    SetPropertyValue(load, Measurable::resistance, load.cachedResistance);
    load.UpdateElectrical();
  });
}

void ResistiveLoad::SetUpDiagramIcons() {
  diagramIcons.insert_or_assign(StateName::normal, WiringDiagramIconEnum::RESISTIVELOAD_NORMAL);
}

void ResistiveLoad::SetUpDiagramColors() {
  ElectricalComponent::SetUpDiagramColors();
  ActiveHighlight(*this);
}

// --- ResistiveHeater

void ResistiveHeater::Setup() {
  ElectricalComponent::Setup();
  auto temperature = PhysicalProperty::New<DependentPhysicalProperty>(shared_from_this());
  temperature->AddDependency(GetProperty(Measurable::current));
  properties.insert_or_assign(Measurable::temperature, temperature);
  AddCurrentTransitions(*this);
  OnEnter(*this, StateName::faulted, [](ResistiveHeater& heater) {
    const std::shared_ptr<PhysicalProperty> r = heater.GetProperty(Measurable::resistance);
    if (!r) return;
    heater.cachedResistance = r->GetValue();
    r->SetValue(ResistiveLoad::kFaultedResistance);
  });
  OnExit(*this, StateName::faulted, [](ResistiveHeater& heater) {
    SetPropertyValue(heater, Measurable::resistance, heater.cachedResistance);
  });
}

void ResistiveHeater::SetUpDiagramIcons() {
  diagramIcons.insert_or_assign(StateName::normal, WiringDiagramIconEnum::RESISTIVEHEATER_NORMAL);
}

void ResistiveHeater::SetUpDiagramColors() {
  ElectricalComponent::SetUpDiagramColors();
  ActiveHighlight(*this);
}

// --- Thermostat

void Thermostat::Setup() {
  NormallyOpenSwitch::Setup();
  // These run after the normally-open switch's own actions, so their values win.
  OnEnter(*this, StateName::active, [](Thermostat& t) { t.Close(kClosedResistance); });
  OnEnter(*this, StateName::normal, [](Thermostat& t) { t.Open(PressureSwitch::kOpenResistance); });
  OnEnter(*this, StateName::faulted,
          [](Thermostat& t) { t.Open(PressureSwitch::kOpenResistance); });
  properties.insert_or_assign(Measurable::temperature,
                              PhysicalProperty::New<DependentPhysicalProperty>(shared_from_this()));
}

void Thermostat::SetUpDiagramIcons() {
  diagramIcons.insert_or_assign(StateName::normal, WiringDiagramIconEnum::HEATINGTHERMOSTAT_CLOSED);
  diagramIcons.insert_or_assign(StateName::faulted, WiringDiagramIconEnum::THERMALCUTOUT_ACTIVE);
}

// --- Thermistor

void Thermistor::Setup() {
  Thermostat::Setup();
  const std::shared_ptr<Locale> me = shared_from_this();
  AddState(StateName::intermediate);
  // Replaces the temperature that the thermostat's Setup() stored. The member keeps it alive while
  // the intermediate state has the fixed one in the map.
  temperature = PhysicalProperty::New<DependentPhysicalProperty>(me);
  properties.insert_or_assign(Measurable::temperature, temperature);
  staticTemperature = PhysicalProperty::New(me, 80.0f);
  properties.insert_or_assign(Measurable::constant, PhysicalProperty::New(me, 0.0f));

  // Registered after the thermostat's closing action, so the value from the curve replaces the
  // closed resistance.
  OnEnter(*this, StateName::active,
          [](Thermistor& t) { t.SteinhartHart(t.temperature->GetValue()); });
  OnEnter(*this, StateName::normal, [](Thermistor& t) {
    SetPropertyValue(t, Measurable::resistance, NormallyOpenSwitch::kOpenResistance);
  });
  OnEnter(*this, StateName::faulted, [](Thermistor& t) {
    SetPropertyValue(t, Measurable::resistance, NormallyOpenSwitch::kOpenResistance);
  });
  OnEnter(*this, StateName::intermediate, [](Thermistor& t) {
    t.properties.insert_or_assign(Measurable::temperature, t.staticTemperature);
  });
  OnExit(*this, StateName::intermediate, [](Thermistor& t) {
    t.properties.insert_or_assign(Measurable::temperature, t.temperature);
  });
  // The thermistor owns `temperature`, which holds this handler, so capturing a shared pointer
  // would form a cycle and keep both alive for good.
  temperature->OnValueChanged.Add([weak = std::weak_ptr<Thermistor>(SelfAs(*this))](float v) {
    if (const std::shared_ptr<Thermistor> t = weak.lock()) t->SteinhartHart(v);
  });
}

// Solves 1/T = A + B ln R + C (ln R)^3 for R, where ln R is the cube root of y - x minus the cube
// root of y + x. With the default coefficients 77 degrees gives 298.15 K, x about -13009 and y
// about 30513, so ln R is about 35.17 - 25.96 = 9.21 and R about 10000 ohm.
void Thermistor::SteinhartHart(float fahrenheit) {
  if (currentState == StateName::faulted) return;
  const std::shared_ptr<PhysicalProperty> nominal = GetProperty(Measurable::constant);
  const float r0 = nominal ? nominal->GetValue() : 0.0f;
  cachedResistance = r0;
  if (r0 > 49000.0f) {
    coeffA = 7.6647e-4f;
    coeffB = 2.3051e-4f;
    coeffC = 7.3815e-8f;
  }
  const float kelvin = (fahrenheit + 459.67f) * 0.5555556f;
  // Avoids dividing by zero at 0 K; the constant is 1 / 298.15, so that case counts as 77 degrees
  // Fahrenheit.
  const float inverse = kelvin == 0.0f ? 0.0033540165f : 1.0f / kelvin;
  const float x = (1.0f / coeffC) * (coeffA - inverse) * 0.5f;
  // With B and C positive, y exceeds the magnitude of x, so both powers below get a positive base.
  // std::pow gives NaN for a negative base with a fractional exponent.
  const float y = std::sqrt(std::pow(coeffB / (3.0f * coeffC), 3.0f) + x * x);
  const float r = std::exp(std::pow(y - x, 0.33333334f) - std::pow(y + x, 0.33333334f));
  SetPropertyValue(*this, Measurable::resistance, r);
  UpdateNetworks();
}

// --- TCO

void TCO::Setup() {
  NormallyClosedSwitch::Setup();
  properties.insert_or_assign(Measurable::temperature,
                              PhysicalProperty::New<DependentPhysicalProperty>(shared_from_this()));
}

}  // namespace Quorvanta::Electrical
