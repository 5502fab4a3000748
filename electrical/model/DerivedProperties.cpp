/*
 * Varies how a source change becomes a value. The tickable kind starts an easing on a change and
 * lets Tick advance and announce it, the latch keeps a maximum, and the last two kinds divide the
 * scale by the source and announce the result at once.
 */
#include "electrical/model/DerivedProperties.h"

#include "electrical/SystemController.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"

namespace Quorvanta::Electrical {

// --- TickableDependentPhysicalProperty

void TickableDependentPhysicalProperty::Created() {
  DependentPhysicalProperty::Created();
  if (SystemController* controller = SystemController::Instance()) {
    auto self = std::static_pointer_cast<TickableDependentPhysicalProperty>(shared_from_this());
    controller->AddTickable(self);
  }
}

void TickableDependentPhysicalProperty::EnsureHandlers() {
  DependentPhysicalProperty::EnsureHandlers();
  if (!tickHandler_.empty()) return;
  std::shared_ptr<PhysicalProperty> shared = weak_from_this().lock();
  if (!shared) return;
  auto self = std::static_pointer_cast<TickableDependentPhysicalProperty>(shared);
  tickHandler_ = engine::Bind(self, &TickableDependentPhysicalProperty::StartTicking);
}

float TickableDependentPhysicalProperty::GetValue() const {
  return engine::Mathf::Lerp(startValue, finishValue, t);
}

bool TickableDependentPhysicalProperty::SetConstants(const std::vector<float>& values) {
  if (!CheckConstants(values, "tickable")) return false;
  // This re-announces every source, which starts a new easing through StartTicking. The rate is
  // read later, in Tick, so it can be set second.
  scaleFactor(values[0]);
  rateOfChange = values.size() >= 2 ? values[1] : 0.1f;
  return true;
}

bool TickableDependentPhysicalProperty::AddDependency(
    const std::shared_ptr<PhysicalProperty>& source) {
  EnsureHandlers();
  // With tickHandler_ subscribed in place of valueChangeAction, a source change reaches
  // StartTicking and not OnValueChange.
  return Subscribe(source, tickHandler_);
}

void TickableDependentPhysicalProperty::StartTicking(float v) {
  // Read before finishValue and t change, so a new easing begins where the old one stands: halfway
  // from 0 to 10, it starts at 5.
  startValue = GetValue();
  finishValue = scaleFactor() * v;
  t = 0.0f;
  ticking = true;
}

void TickableDependentPhysicalProperty::Tick() {
  if (!ticking) return;
  // t can overshoot 1, so the following tick trims it, announces the final value and stops. At a
  // rate of 0.1 an easing lasts about ten seconds.
  if (t >= 1.0f) {
    t = 1.0f;
    ticking = false;
  } else {
    t += engine::Time::fixedDeltaTime() * rateOfChange;
  }
  OnValueChanged.Raise(GetValue());
}

// --- LatchingDependentPhysicalProperty

void LatchingDependentPhysicalProperty::SetValue(float val) {
  value = val;
}

void LatchingDependentPhysicalProperty::OnValueChange(float v) {
  const float scaled = scaleFactor() * v;
  // With 5 stored, a scaled 3 changes nothing but 5 is still raised; a scaled 7 is stored and
  // raised.
  if (value < scaled) value = scaled;
  OnValueChanged.Raise(value);
}

// --- InverseDependentPhysicalProperty

float InverseDependentPhysicalProperty::GetValue() const {
  if (dependentOn.empty() || !dependentOn.front()) return 0.0f;
  return (1.0f / dependentOn.front()->GetValue()) * scaleFactor();
}

void InverseDependentPhysicalProperty::OnValueChange(float v) {
  OnValueChanged.Raise((1.0f / v) * scaleFactor());
}

// --- LightDependentResistance

float LightDependentResistance::GetValue() const {
  if (dependentOn.empty() || !dependentOn.front()) return kDarkResistance;
  return (1.0f / dependentOn.front()->GetValue()) * scaleFactor();
}

void LightDependentResistance::OnValueChange(float v) {
  const float resistance = (1.0f / v) * scaleFactor();
  // While there is a source, GetValue computes from it and not from the stored value, so listeners
  // reading back during the raise do not get the earlier number.
  OnValueChanged.Raise(resistance);
  value = resistance;
}

}  // namespace Quorvanta::Electrical
