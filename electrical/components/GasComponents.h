#pragma once

#include <memory>

#include "electrical/components/ElectricalComponent.h"
#include "electrical/components/Modulators.h"
#include "electrical/model/ITickable.h"
#include "electrical/model/Locale.h"

namespace Quorvanta::Electrical {

class DependentPhysicalProperty;
class EquilibratedDependentPhysicalProperty;

// A gas valve: a 240-ohm coil that opens (active) from 1 V on; its outlet pressure follows
// the pressure linked to it, scaled, and reads 0 while closed or faulted. Faulted, the coil
// opens the circuit (100000 ohm) until the fault ends.
class GasValve : public ElectricalComponent {
 public:
  static constexpr float kOpenVolts = 1.0f;
  static constexpr float kFaultedResistance = 100000.0f;

  float cachedResistance = 0.0f;
  float cachedPressureScale = 0.0f;

  void SetUpDiagramIcons() override;
  void SetUpDiagramColors() override;

 protected:
  void Setup() override;
};

// A gas supply: its pressure, which a fault drops to the low pressure (2, or the node's
// constant when set) and the end of the fault restores.
class GasSupplyLine : public Locale {
 public:
  float normalPressure = 7.0f;
  float lowPressure = 2.0f;

 protected:
  void Setup() override;
};

// A burner: lights (active, constant 1000) when its temperature (the ignition) and its gas
// pressure are both above 1, and goes out (constant 0) only when the pressure falls to 1.
class Burner : public Locale {
 public:
  static constexpr float kHeatOutput = 1000.0f;

  void SetUpDiagramIcons() override;
  void SetUpDiagramColors() override;

 protected:
  void Setup() override;
};

// A sealed amount of gas: pressure = amount (the constant) x temperature, kept after each
// announced move of either eased property. While the amount is 0 the temperature stays as
// it is (it cannot follow from the pressure); the build warns about such a vessel.
class PressureVessel : public Locale {
 public:
  std::shared_ptr<EquilibratedDependentPhysicalProperty> temperature;
  std::shared_ptr<EquilibratedDependentPhysicalProperty> pressure;
  std::shared_ptr<PhysicalProperty> molNumber;

  void OnValueChangedTemp(float v);
  void OnValueChangedPres(float v);
  void OnValueChangedMol(float v);

 protected:
  void Setup() override;
};

// A valve between two vessels: its pressure and temperature follow "Input1" in normal and
// "Input2" in active. Electrically a plain 240-ohm component.
class ChangeoverValve : public ElectricalComponent {
 public:
  std::shared_ptr<PressureVessel> input1;
  std::shared_ptr<PressureVessel> input2;

 protected:
  void Setup() override;

 private:
  void Follow(const std::shared_ptr<PressureVessel>& vessel);
};

// Two streams exchanging heat: on every fixed step each output temperature moves by the
// node's speed towards the other stream's inlet temperature (starting from its own).
class HeatExchanger : public Locale, public ITickable {
 public:
  std::shared_ptr<PhysicalProperty> input1Temp;
  std::shared_ptr<PhysicalProperty> input2Temp;
  std::shared_ptr<PhysicalProperty> output1Temp;
  std::shared_ptr<PhysicalProperty> output2Temp;
  std::shared_ptr<PhysicalProperty> speed;
  bool inited = false;

  void Tick() override;
  // Keeps `speed` on the property the definition put in place.
  void ReplaceProperty(Measurable m) override;

 protected:
  void Setup() override;
};

// A random pressure (the randomizer's draw) that counts only while the contributor is
// active.
class PressureContributor : public Randomizer {
 public:
  void SetUpDiagramIcons() override;
  void SetUpDiagramColors() override;

 protected:
  void Setup() override;
};

}  // namespace Quorvanta::Electrical
