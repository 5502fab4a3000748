#pragma once

#include <memory>
#include <vector>

#include "electrical/ElectricalEnums.h"

namespace Quorvanta::Electrical {

class PhysicalProperty;
class State;

// A threshold transition to another state: the tested property's value compared with
// `metric` by `condition`. Comparisons are single-precision: with a NaN operand only
// notEqual holds. A manual transition never holds; it is taken on demand only.
// A kind that overrides one IsMet brings the other in with `using StateTransition::IsMet`.
class StateTransition {
 public:
  explicit StateTransition(std::weak_ptr<State> to);
  StateTransition(std::weak_ptr<State> to, ThresholdCondition condition, float metric,
                  std::shared_ptr<PhysicalProperty> property);
  virtual ~StateTransition() = default;

  ThresholdCondition condition = ThresholdCondition::manual;
  // The threshold; for timed, seconds.
  float metric = 0.0f;
  // The target state (owned by its node).
  std::weak_ptr<State> toState;
  // The tested property; not used by timed and manual transitions.
  std::shared_ptr<PhysicalProperty> property;

  // Tests the property's current value (timed compares it as greaterOrEqual).
  virtual bool IsMet();
  // Tests a given value (the watcher passes the seconds since entry for timed).
  virtual bool IsMet(float input);

  // `v` compared with `m` by `condition`; manual and unknown conditions never hold.
  static bool Compare(ThresholdCondition condition, float v, float m);
};

// A transition whose threshold is another property's value, read at every test.
class StateTransitionDualProperty : public StateTransition {
 public:
  explicit StateTransitionDualProperty(std::weak_ptr<State> to);
  StateTransitionDualProperty(std::weak_ptr<State> to, ThresholdCondition condition, float metric,
                              std::shared_ptr<PhysicalProperty> property,
                              std::shared_ptr<PhysicalProperty> metricProperty);

  std::shared_ptr<PhysicalProperty> metricProperty;

  // Copies metricProperty's value into `metric` (it keeps the last value read), then tests.
  bool IsMet() override;
  using StateTransition::IsMet;
};

// A transition over several conditions, in three parallel lists. Its own condition,
// metric and property stay manual, 0 and none.
class StateTransitionMultiAND : public StateTransition {
 public:
  explicit StateTransitionMultiAND(std::weak_ptr<State> to);

  std::vector<ThresholdCondition> conditions;
  std::vector<float> metrics;
  std::vector<std::shared_ptr<PhysicalProperty>> properties;

  void AddCondition(std::shared_ptr<PhysicalProperty> property, float threshold,
                    ThresholdCondition condition);
  // True when no entry fails (every property is read). A timed entry is value >=
  // threshold; manual places no constraint; no entries hold.
  bool IsMet() override;
  using StateTransition::IsMet;
};

// Like the AND kind, true when at least one entry holds. A timed entry is value >
// threshold; manual never holds; without entries it never holds.
class StateTransitionMultiOR : public StateTransition {
 public:
  explicit StateTransitionMultiOR(std::weak_ptr<State> to);

  std::vector<ThresholdCondition> conditions;
  std::vector<float> metrics;
  std::vector<std::shared_ptr<PhysicalProperty>> properties;

  void AddCondition(std::shared_ptr<PhysicalProperty> property, float threshold,
                    ThresholdCondition condition);
  bool IsMet() override;
  using StateTransition::IsMet;
};

}  // namespace Quorvanta::Electrical
