#pragma once

#include <memory>
#include <vector>

#include "electrical/model/DependentPhysicalProperty.h"
#include "electrical/model/ITickable.h"

namespace Quorvanta::Electrical {

// Eases towards scale × the latest source value along a straight line, `rateOfChange`
// of the way per second, one step per fixed time step, announcing every step.
class TickableDependentPhysicalProperty : public DependentPhysicalProperty, public ITickable {
 public:
  using DependentPhysicalProperty::DependentPhysicalProperty;

  float rateOfChange = 0.1f;
  float startValue = 0.0f;
  float finishValue = 0.0f;
  float t = 0.0f;
  bool ticking = false;

  // The eased value: from startValue to finishValue at t (t limited to 0..1).
  float GetValue() const override;
  // Scale = values[0]; rate = values[1], or 0.1 with fewer than two values.
  bool SetConstants(const std::vector<float>& values) override;
  // Subscribes a handler that starts a new easing on each change of the source.
  bool AddDependency(const std::shared_ptr<PhysicalProperty>& source) override;
  // Starts an easing from the current value to scale × v.
  void StartTicking(float v);
  void Tick() override;

 protected:
  // Registers the property with the controller's fixed-step ticking.
  void Created() override;
  void EnsureHandlers() override;

 private:
  engine::Delegate<float> tickHandler_;
};

// Passes on the highest scaled source value seen since the last reset.
class LatchingDependentPhysicalProperty : public DependentPhysicalProperty {
 public:
  using DependentPhysicalProperty::DependentPhysicalProperty;

  // Stores the value silently: owners reset or restore the latch with it.
  void SetValue(float val) override;
  // Keeps max(stored, scale × v) and raises the stored value.
  void OnValueChange(float v) override;
};

// Scale divided by the first source.
class InverseDependentPhysicalProperty : public DependentPhysicalProperty {
 public:
  using DependentPhysicalProperty::DependentPhysicalProperty;

  // Scale / first source; 0 without sources. A zero source gives an infinite value.
  float GetValue() const override;
  void OnValueChange(float v) override;
};

// A resistance that falls as the light on it (its source) rises.
class LightDependentResistance : public DependentPhysicalProperty {
 public:
  using DependentPhysicalProperty::DependentPhysicalProperty;

  // The resistance without a light source.
  static constexpr float kDarkResistance = 1e8f;

  // Scale / first source; kDarkResistance without sources.
  float GetValue() const override;
  // Raises scale / v, then stores it.
  void OnValueChange(float v) override;
};

}  // namespace Quorvanta::Electrical
