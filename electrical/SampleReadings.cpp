#include "electrical/SampleReadings.h"

#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "electrical/SystemCalculator.h"
#include "electrical/SystemController.h"
#include "electrical/components/GasComponents.h"
#include "electrical/components/Source.h"
#include "electrical/components/Switch.h"
#include "electrical/model/PhysicalProperty.h"
#include "electrical/model/Terminal.h"

namespace Quorvanta::Electrical {

namespace {

// A closed switch: the current of the series level that holds it in the first source's
// network that has it (through its contacts, from the nodal solve, when that source's
// circuit was too meshed to fold), else the current its property follows.
float SwitchCurrent(const std::vector<std::shared_ptr<Source>>& sources,
                    const ElectricalComponent& component) {
  for (const auto& source : sources) {
    if (!source->folded()) {
      if (source->InMeshedCircuit(&component)) {
        return SystemCalculator::GetCurrentThroughSwitch(static_cast<const Switch&>(component));
      }
      continue;
    }
    if (const std::optional<float> level = source->network.GetCurrentThroughComponent(&component)) {
      return *level;
    }
  }
  const std::shared_ptr<PhysicalProperty> current = component.GetProperty(Measurable::current);
  return current ? current->GetValue() : 0.0f;
}

void AddReadings(std::vector<TechnicianReading>& readings,
                 const std::vector<std::shared_ptr<Source>>& sources, const std::string& label,
                 const std::shared_ptr<ElectricalComponent>& component) {
  const std::shared_ptr<Terminal> t0 = component->terminal(0);
  const std::shared_ptr<Terminal> t1 = component->terminal(1);
  if (!t0 || !t1) return;
  const float volts = std::fabs(SystemCalculator::GetPotentialAtTerminal(t0.get()) -
                                SystemCalculator::GetPotentialAtTerminal(t1.get()));
  float amps = 0.0f;
  if (std::dynamic_pointer_cast<Switch>(component)) {
    if (t0->IsConnectedTo(t1.get())) amps = std::fabs(SwitchCurrent(sources, *component));
  } else {
    amps = std::fabs(SystemCalculator::GetCurrentThroughComponent(component.get()));
  }
  readings.push_back({label, "voltage", volts, "V"});
  readings.push_back({label, "current", amps, "A"});
}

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
  std::vector<std::shared_ptr<Source>> sources;
  for (const auto& node : std::vector<std::shared_ptr<Locale>>(controller.allSources)) {
    if (auto source = std::dynamic_pointer_cast<Source>(node)) {
      if (source->TraceIsCurrent()) {
        source->RedistributePd();
      } else {
        source->TraceNetwork();
      }
      sources.push_back(std::move(source));
    }
  }
  std::vector<TechnicianReading> readings;
  for (const auto& top : std::vector<std::shared_ptr<Locale>>(controller.locales)) {
    if (!top || top->MNAignore) continue;
    if (auto component = std::dynamic_pointer_cast<ElectricalComponent>(top)) {
      AddReadings(readings, sources, top->name, component);
      continue;
    }
    for (const auto& child : top->children) {
      if (auto part = std::dynamic_pointer_cast<ElectricalComponent>(child)) {
        AddReadings(readings, sources, top->name + " / " + child->name, part);
      }
    }
  }
  for (const auto& top : std::vector<std::shared_ptr<Locale>>(controller.locales)) {
    if (top) AddGasReadings(readings, *top);
  }
  return readings;
}

}  // namespace Quorvanta::Electrical
