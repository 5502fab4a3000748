#include "electrical/model/PhysicalProperty.h"

#include <cmath>

#include "electrical/model/Locale.h"

namespace Quorvanta::Electrical {

PhysicalProperty::PhysicalProperty(const std::shared_ptr<Locale>& owner) : locale(owner) {}

PhysicalProperty::PhysicalProperty(const std::shared_ptr<Locale>& owner, float initialValue)
    : value(initialValue), locale(owner) {}

float PhysicalProperty::GetValue() const {
  return value;
}

void PhysicalProperty::SetValue(float val) {
  const float old = value;
  value = val;
  // A move into or out of NaN (a reading not solved) is a change as well.
  if (std::fabs(val - old) > kChangeThreshold || std::isnan(val) != std::isnan(old))
    OnValueChanged.Raise(val);
}

void PhysicalProperty::InvokeOnValueChanged(float val) {
  OnValueChanged.Raise(val);
}

void PhysicalProperty::ClearOnValueChanged() {
  OnValueChanged.Clear();
}

}  // namespace Quorvanta::Electrical
