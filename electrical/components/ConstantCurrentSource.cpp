/*
 * Gives current sources their own current property and a rule that activates them once that
 * current passes a small threshold. Set-up runs from the base class down, and each level puts its
 * own properties in place before adding the rule that watches them.
 */
#include "electrical/components/ConstantCurrentSource.h"

#include "electrical/model/DerivedProperties.h"
#include "electrical/model/State.h"
#include "electrical/model/StateTransition.h"

namespace Quorvanta::Electrical {

namespace {

// Appends normal -> active on `current` > 0.001, then reverses the normal state's first
// transition once more.
void AddCurrentActivation(Locale& node, const std::shared_ptr<PhysicalProperty>& current) {
  const std::shared_ptr<State> normal = node.GetState(StateName::normal);
  const std::shared_ptr<State> active = node.GetState(StateName::active);
  if (!normal || !active) return;
  // The comparison is strict: a current of 0.001 does not activate the source, 0.002 does.
  normal->AddTransition(std::make_shared<StateTransition>(
      active, ThresholdCondition::greaterThan, ConstantCurrentSource::kActiveCurrent, current));
  normal->ReciprocateTransition(0);
}

}  // namespace

void ConstantCurrentSource::Setup() {
  Source::Setup();
  SetupStates();
}

void ConstantCurrentSource::SetupStates() {
  auto current = PhysicalProperty::New(shared_from_this());
  // The same object goes into the property map and into the transition, so the rule watches the
  // value that others read and write.
  properties.insert_or_assign(Measurable::current, current);
  AddCurrentActivation(*this, current);
}

void SolarCellSource::Setup() {
  ConstantCurrentSource::Setup();
  // Runs after the base set-up because it replaces the plain current made there with a dependent
  // one.
  SetupStates();
}

void SolarCellSource::SetupStates() {
  const std::shared_ptr<Locale> me = shared_from_this();
  auto current = PhysicalProperty::New<DependentPhysicalProperty>(me);
  properties.insert_or_assign(Measurable::current, current);
  properties.insert_or_assign(Measurable::resistance,
                              PhysicalProperty::New<DependentPhysicalProperty>(me));
  properties.insert_or_assign(Measurable::intensity,
                              PhysicalProperty::New<DependentPhysicalProperty>(me));
  properties.insert_or_assign(Measurable::temperature,
                              PhysicalProperty::New<TickableDependentPhysicalProperty>(me));
  AddCurrentActivation(*this, current);
}

}  // namespace Quorvanta::Electrical
