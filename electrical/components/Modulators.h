#pragma once

#include <memory>

#include "electrical/model/ITickable.h"
#include "electrical/model/Locale.h"

namespace Quorvanta::Electrical {

class DependentPhysicalProperty;
class EquilibratedDependentPhysicalProperty;

// Multiplies a signal by a factor: the "Output" constant reads the "Input" constant times
// the node's constant (0 until a factor arrives).
class ScalingModulator : public Locale {
 public:
  std::shared_ptr<DependentPhysicalProperty> inProp;
  std::shared_ptr<DependentPhysicalProperty> outProp;
  std::shared_ptr<PhysicalProperty> constant;

  // Makes `factor` the factor: the handler leaves the previous factor and follows this one.
  void SetConstant(const std::shared_ptr<PhysicalProperty>& factor);
  // The factor changed: the output's scale takes it and the output announces its value.
  void OnValueChanged(float v);

 protected:
  void Setup() override;

 private:
  engine::Delegate<float> factorHandler_;
};

// Lets the "Output" constant follow the "Input" constant at a limited rate: the node's
// constant, in units per second (0.1 until it is set).
class RateModulator : public Locale {
 public:
  static constexpr float kDefaultRate = 0.1f;

  std::shared_ptr<EquilibratedDependentPhysicalProperty> inProp;
  std::shared_ptr<EquilibratedDependentPhysicalProperty> outProp;
  std::shared_ptr<DependentPhysicalProperty> constant;

  // The rate changed: the output's rate takes it and the output announces its value.
  void OnValueChanged(float v);

 protected:
  void Setup() override;
};

// Publishes the engine time (seconds since start) as its constant on every fixed step
// while it is in normal; in any other state the value stays.
class Clock : public Locale, public ITickable {
 public:
  std::shared_ptr<PhysicalProperty> timeProperty;

  void Tick() override;

 protected:
  void Setup() override;
};

// Draws its constant uniformly between the "Min" and "Max" constants (both included, from
// the engine's seedable random source) when a bound changes, until its constant has been
// set or announced otherwise (externalSet); from then on it draws no more.
class Randomizer : public Locale {
 public:
  std::shared_ptr<PhysicalProperty> minVal;
  std::shared_ptr<PhysicalProperty> maxVal;
  bool externalSet = false;

  // Draws a new value unless externalSet (`max` tells which bound moved; unused).
  void SetRandomVal(bool max);

 protected:
  void Setup() override;
};

}  // namespace Quorvanta::Electrical
