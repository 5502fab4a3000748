#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "electrical/model/DependentPhysicalProperty.h"
#include "electrical/model/ITickable.h"

namespace Quorvanta::Electrical {

// The weighted sum of its sources, each with its own factor. While its node (or the
// node's parent) is faulted only the first term counts.
class CumulativeDependentPhysicalProperty : public DependentPhysicalProperty {
 public:
  using DependentPhysicalProperty::DependentPhysicalProperty;

  // One factor per source; a source added gets the factor 1.
  std::vector<float> scaleFactors;

  float GetValue() const override;
  // Appends every value to scaleFactors. False for an empty array.
  bool SetConstants(const std::vector<float>& values) override;
  // Sets the factor at `index`, or appends it when the list is shorter.
  void SetConstants(float value, int32_t index);
  bool AddDependency(const std::shared_ptr<PhysicalProperty>& source) override;
  // Any source change raises the new sum.
  void OnValueChange(float v) override;
};

// Moves its stored value towards each source's scaled value in turn, at that source's
// rate per second, one step per fixed time step. A source change does nothing at once.
class EquilibratedDependentPhysicalProperty : public DependentPhysicalProperty, public ITickable {
 public:
  using DependentPhysicalProperty::DependentPhysicalProperty;

  // The coefficients a source lacks: scale 1, rate 0.1 per second.
  static constexpr float kDefaultScale = 1.0f;
  static constexpr float kDefaultRate = 0.1f;

  std::vector<float> ratesOfChange;
  std::vector<float> scaleFactors;

  // The stored value.
  float GetValue() const override;
  // Appends values[0] as a scale and values[1] (0.1 when missing) as a rate. False for an
  // empty array.
  bool SetConstants(const std::vector<float>& values) override;
  // Sets (or appends) the pair at `index`; the rate is 0.1 when missing. False for an
  // empty array.
  bool SetConstants(const std::vector<float>& values, int32_t index);
  void OnValueChange(float v) override;
  void Tick() override;

 protected:
  void Created() override;
};

// The largest difference between the phases of its sources, where an equal pair resets
// the running result (see GetValue).
class PhaseDifference : public DependentPhysicalProperty {
 public:
  using DependentPhysicalProperty::DependentPhysicalProperty;

  // Over all ordered pairs (i, j), i != j: an equal pair sets the result to 0, another
  // raises it to |v[i] - v[j]| when larger. 0 with fewer than two sources.
  float GetValue() const override;
};

}  // namespace Quorvanta::Electrical
