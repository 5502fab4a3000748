/*
 * Decides whether a transition's condition holds, for one property, for a threshold taken from a
 * second property, or for a list of conditions joined by AND or OR. Compare is the shared test,
 * and the IsMet overloads feed it either current property values or a number from the caller. The
 * single and dual kinds do not hold when a property they need is missing, while the compound kinds
 * read a missing one as 0.
 */
#include "electrical/model/StateTransition.h"

#include <utility>

#include "electrical/model/PhysicalProperty.h"

namespace Quorvanta::Electrical {

namespace {

// An entry without a property is still tested, as 0: lessThan 5 holds and greaterThan 5 does not.
float ValueOf(const std::shared_ptr<PhysicalProperty>& property) {
  return property ? property->GetValue() : 0.0f;
}

// Entry i of a compound transition; a list cut short reads as no property, threshold 0.
template <class T>
T EntryOf(const std::vector<T>& list, size_t i) {
  return i < list.size() ? list[i] : T{};
}

}  // namespace

// --- StateTransition

StateTransition::StateTransition(std::weak_ptr<State> to) : toState(std::move(to)) {}

StateTransition::StateTransition(std::weak_ptr<State> to, ThresholdCondition condition_,
                                 float metric_, std::shared_ptr<PhysicalProperty> property_)
    : condition(condition_),
      metric(metric_),
      toState(std::move(to)),
      property(std::move(property_)) {}

bool StateTransition::Compare(ThresholdCondition condition, float v, float m) {
  switch (condition) {
    case ThresholdCondition::equal:
      return v == m;
    case ThresholdCondition::notEqual:
      return v != m;
    case ThresholdCondition::greaterThan:
      return v > m;
    case ThresholdCondition::lessThan:
      return v < m;
    case ThresholdCondition::greaterOrEqual:
    // Timed includes the threshold itself: 2.0 against a metric of 2 holds.
    case ThresholdCondition::timed:
      return v >= m;
    case ThresholdCondition::lessOrEqual:
      return v <= m;
    case ThresholdCondition::manual:
      break;
  }
  return false;
}

bool StateTransition::IsMet() {
  if (condition == ThresholdCondition::manual || !property) return false;
  return Compare(condition, property->GetValue(), metric);
}

// Needs no property, but looks only at this object's own condition and metric. For a compound kind
// whose own condition is still manual it returns false, whatever its lists contain.
bool StateTransition::IsMet(float input) {
  return Compare(condition, input, metric);
}

// --- StateTransitionDualProperty

StateTransitionDualProperty::StateTransitionDualProperty(std::weak_ptr<State> to)
    : StateTransition(std::move(to)) {}

StateTransitionDualProperty::StateTransitionDualProperty(
    std::weak_ptr<State> to, ThresholdCondition condition_, float metric_,
    std::shared_ptr<PhysicalProperty> property_, std::shared_ptr<PhysicalProperty> metricProperty_)
    : StateTransition(std::move(to), condition_, metric_, std::move(property_)),
      metricProperty(std::move(metricProperty_)) {}

bool StateTransitionDualProperty::IsMet() {
  if (!metricProperty) return false;
  // Overwrites metric before the base class checks condition and property, so it changes even when
  // the test then returns false for a manual condition or a missing property.
  metric = metricProperty->GetValue();
  // The qualified name bypasses virtual dispatch; a plain IsMet() would call this override again
  // without end.
  return StateTransition::IsMet();
}

// --- StateTransitionMultiAND

StateTransitionMultiAND::StateTransitionMultiAND(std::weak_ptr<State> to)
    : StateTransition(std::move(to)) {}

// The three lists are matched by index, so they must grow together; a null property is stored too,
// to keep the positions aligned.
void StateTransitionMultiAND::AddCondition(std::shared_ptr<PhysicalProperty> property_,
                                           float threshold, ThresholdCondition condition_) {
  properties.push_back(std::move(property_));
  metrics.push_back(threshold);
  conditions.push_back(condition_);
}

bool StateTransitionMultiAND::IsMet() {
  // Starting from true is what makes an empty list hold.
  bool met = true;
  for (size_t i = 0; i < conditions.size(); ++i) {
    const float v = ValueOf(EntryOf(properties, i));  // every property is read, no early stop
    const auto c = conditions[i];
    // Relies on the order of the ThresholdCondition enumerators: a value outside equal to timed is
    // skipped instead of failing the whole test. Reordering the enum would change which entries
    // count.
    const bool constrains = c >= ThresholdCondition::equal && c <= ThresholdCondition::timed;
    if (constrains && !Compare(c, v, EntryOf(metrics, i))) met = false;
  }
  return met;
}

// --- StateTransitionMultiOR

StateTransitionMultiOR::StateTransitionMultiOR(std::weak_ptr<State> to)
    : StateTransition(std::move(to)) {}

void StateTransitionMultiOR::AddCondition(std::shared_ptr<PhysicalProperty> property_,
                                          float threshold, ThresholdCondition condition_) {
  properties.push_back(std::move(property_));
  metrics.push_back(threshold);
  conditions.push_back(condition_);
}

// Starts from false, so an empty list never holds, and reads each property even after an entry has
// held.
bool StateTransitionMultiOR::IsMet() {
  bool met = false;
  for (size_t i = 0; i < conditions.size(); ++i) {
    const float v = ValueOf(EntryOf(properties, i));
    const float m = EntryOf(metrics, i);
    switch (conditions[i]) {
      case ThresholdCondition::manual:
        break;  // never holds
      case ThresholdCondition::timed:
        // Strict, unlike Compare: a value of 2 against a threshold of 2 does not hold here but
        // does in the AND kind. Sending timed through the default branch would change that
        // boundary.
        if (v > m) met = true;
        break;
      default:
        if (Compare(conditions[i], v, m)) met = true;
        break;
    }
  }
  return met;
}

}  // namespace Quorvanta::Electrical
