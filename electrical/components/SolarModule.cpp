/*
 * Turns each change of light intensity into a temperature and from that into a power, both
 * published as properties.
 */
#include "electrical/components/SolarModule.h"

#include "electrical/model/PhysicalProperty.h"

namespace Quorvanta::Electrical {

void SolarModule::Setup() {
  Locale::Setup();
  const std::shared_ptr<Locale> me = shared_from_this();
  intensity = PhysicalProperty::New(me);
  temperature = PhysicalProperty::New(me);
  maxPower = PhysicalProperty::New(me);
  intensity->OnValueChanged.Add(
      engine::Bind(std::static_pointer_cast<SolarModule>(me), &SolarModule::IntensityChanged));
  properties.insert_or_assign(Measurable::power, maxPower);
  properties.insert_or_assign(Measurable::temperature, temperature);
  properties.insert_or_assign(Measurable::intensity, intensity);
}

void SolarModule::IntensityChanged(float v) {
  // The temperature is set first because the power reads it back. At 800 it is 25 + 30 = 55, and
  // the power is 300 * 0.8 = 240, less 12 percent for the 30 degrees above 25, so 211.2.
  temperature->SetValue(0.03125f * v + ambientTemp);
  maxPower->SetValue(ratedPower * v * 0.001f *
                     (1.0f - (temperature->GetValue() - 25.0f) * powerTempCoefficient));
}

}  // namespace Quorvanta::Electrical
