#pragma once

#include <memory>

#include "electrical/components/ElectricalComponent.h"
#include "electrical/components/Switches.h"

namespace Quorvanta::Electrical {

class DependentPhysicalProperty;

// A resistive load (also the coil of a relay and the winding of a motor): active while
// its current is above 0.01 A. Faulted it takes 100000 ohm; a dependent resistance is
// replaced by a plain one for that, which cuts it loose from its source for good.
// Leaving the fault puts the resistance it had back.
class ResistiveLoad : public ElectricalComponent {
 public:
  static constexpr float kActiveCurrent = 0.01f;
  static constexpr float kFaultedResistance = 1e5f;

  float cachedResistance = 0.0f;

  void SetUpDiagramIcons() override;
  void SetUpDiagramColors() override;

 protected:
  void Setup() override;
};

// A heating element: a load whose temperature follows its own current.
class ResistiveHeater : public ElectricalComponent {
 public:
  float cachedResistance = 0.0f;

  void SetUpDiagramIcons() override;
  void SetUpDiagramColors() override;

 protected:
  void Setup() override;
};

// A temperature-operated switch that closes in active: active joined 0.01 ohm; normal
// and faulted open with 1e7 ohm. Its temperature is linked by the definition.
class Thermostat : public NormallyOpenSwitch {
 public:
  void SetUpDiagramIcons() override;

 protected:
  void Setup() override;
};

// A thermistor: a thermostat whose resistance follows its temperature (degrees
// Fahrenheit) by the Steinhart-Hart equation, in single precision. Active, its contacts
// are joined and the resistance comes from the curve; normal and faulted they are open
// with 1e8 ohm. Every change of the temperature recomputes the resistance (not while
// faulted). In intermediate the temperature reads a fixed 80 while the resistance still
// follows the real one. A nominal resistance (`constant`) above 49000 switches to the
// 50-kilohm coefficients for good.
class Thermistor : public Thermostat {
 public:
  float coeffA = 0.0011253088f;
  float coeffB = 0.00023471186f;
  float coeffC = 8.5663515e-8f;
  float cachedResistance = 0.0f;

  // The temperature the thermistor follows (the map shows a fixed one in intermediate).
  std::shared_ptr<DependentPhysicalProperty> temperature;
  std::shared_ptr<PhysicalProperty> staticTemperature;

  // Sets the resistance for `fahrenheit` and asks for a network rebuild; nothing while
  // faulted.
  void SteinhartHart(float fahrenheit);

 protected:
  void Setup() override;
};

// A thermal cut-out: a normally-closed switch with a temperature property; it opens and
// closes only through its states.
class TCO : public NormallyClosedSwitch {
 protected:
  void Setup() override;
};

}  // namespace Quorvanta::Electrical
