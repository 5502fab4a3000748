#pragma once

#include <memory>

#include "electrical/model/Locale.h"

namespace Quorvanta::Electrical {

// The rating model of a photovoltaic module: its temperature and deliverable power follow
// the light intensity on it. It has no terminals and takes no part in the circuit.
class SolarModule : public Locale {
 public:
  std::shared_ptr<PhysicalProperty> maxPower;
  std::shared_ptr<PhysicalProperty> temperature;
  std::shared_ptr<PhysicalProperty> intensity;
  float ambientTemp = 30.0f;
  float ratedPower = 300.0f;
  float powerTempCoefficient = 0.004f;

  // The intensity became `v` (W/m2): temperature = 0.03125 v + ambient, and the power
  // derated by the temperature above 25.
  void IntensityChanged(float v);

 protected:
  void Setup() override;
};

}  // namespace Quorvanta::Electrical
