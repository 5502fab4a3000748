/*
 * Turns the controller's model into a flat list of labelled readings in two passes over its
 * top-level entries. The electrical pass takes voltages and currents from SystemCalculator, while
 * the gas pass reads the entries' own properties and state. Nothing is solved here, so the values
 * are only as fresh as the solution the controller holds.
 */
#include "electrical/SampleReadings.h"

#include <cmath>
#include <memory>
#include <utility>

#include "electrical/SystemCalculator.h"
#include "electrical/SystemController.h"
#include "electrical/components/GasComponents.h"
#include "electrical/components/Switch.h"
#include "electrical/model/PhysicalProperty.h"
#include "electrical/model/Terminal.h"

namespace Quorvanta::Electrical {

namespace {

// Adds a voltage and a current, or nothing when either of the first two terminals is null. Both
// are magnitudes: potentials of 3 V and 120 V give 117 V whichever terminal is higher.
void AddReadings(std::vector<TechnicianReading>& readings, const std::string& label,
                 const std::shared_ptr<ElectricalComponent>& component) {
  const std::shared_ptr<Terminal> t0 = component->terminal(0);
  const std::shared_ptr<Terminal> t1 = component->terminal(1);
  if (!t0 || !t1) return;
  const float volts = std::fabs(SystemCalculator::GetPotentialAtTerminal(t0.get()) -
                                SystemCalculator::GetPotentialAtTerminal(t1.get()));
  // A switch's current is the one through its contacts (0 when they are apart).
  float amps = 0.0f;
  if (auto s = std::dynamic_pointer_cast<Switch>(component)) {
    amps = std::fabs(SystemCalculator::GetCurrentThroughSwitch(*s));
  } else {
    amps = std::fabs(SystemCalculator::GetCurrentThroughComponent(component.get()));
  }
  readings.push_back({label, "voltage", volts, "V"});
  readings.push_back({label, "current", amps, "A"});
}

// An absent property reads as 0, so callers cannot tell it from a real 0.
float ValueOf(const Locale& node, Measurable kind) {
  const std::shared_ptr<PhysicalProperty> p = node.GetProperty(kind);
  return p ? p->GetValue() : 0.0f;
}

void AddGasReadings(std::vector<TechnicianReading>& readings, const Locale& top) {
  constexpr const char* kPressureUnit = "in. w.c.";
  if (dynamic_cast<const GasSupplyLine*>(&top) != nullptr ||
      dynamic_cast<const GasValve*>(&top) != nullptr) {
    readings.push_back(
        {top.name, "gas pressure", ValueOf(top, Measurable::pressure), kPressureUnit});
  } else if (dynamic_cast<const Burner*>(&top) != nullptr) {
    readings.push_back(
        {top.name, "flame", top.currentState == StateName::active ? 1.0f : 0.0f, "lit"});
  } else if (const auto* exchanger = dynamic_cast<const HeatExchanger*>(&top)) {
    readings.push_back(
        {top.name + " / Output 1", "temperature", exchanger->output1Temp->GetValue(), "\u00b0F"});
    readings.push_back(
        {top.name + " / Output 2", "temperature", exchanger->output2Temp->GetValue(), "\u00b0F"});
  }
}

}  // namespace

std::vector<TechnicianReading> TechnicianReadings(SystemController& controller) {
  std::vector<TechnicianReading> readings;
  // The loop runs over a copy of the list, whose shared pointers keep the entries alive while they
  // are read.
  for (const auto& top : std::vector<std::shared_ptr<Locale>>(controller.locales)) {
    if (!top || top->MNAignore) continue;
    // An entry that is itself a component is read as a whole; its children are not listed as well.
    if (auto component = std::dynamic_pointer_cast<ElectricalComponent>(top)) {
      AddReadings(readings, top->name, component);
      continue;
    }
    for (const auto& child : top->children) {
      if (auto part = std::dynamic_pointer_cast<ElectricalComponent>(child)) {
        AddReadings(readings, top->name + " / " + child->name, part);
      }
    }
  }
  // MNAignore is not tested here, so an entry left out of the electrical pass can still give gas
  // readings.
  for (const auto& top : std::vector<std::shared_ptr<Locale>>(controller.locales)) {
    if (top) AddGasReadings(readings, *top);
  }
  return readings;
}

}  // namespace Quorvanta::Electrical
