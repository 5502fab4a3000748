/*
 * Builds small signal nodes whose values live in properties filed under Measurable::constant and
 * which react to each other through OnValueChanged handlers. The scaling and rate modulators link
 * an "Output" child to an "Input" child and let the node's own constant steer that link. The clock
 * is driven by ticks from the system controller instead, and the randomizer by changes of its two
 * bounds. Setup() creates the properties before it subscribes to them, and handlers leave early
 * when a property they need is null.
 */
#include "electrical/components/Modulators.h"

#include "electrical/SystemController.h"
#include "electrical/components/StateActions.h"
#include "electrical/model/CompoundProperties.h"
#include "electrical/model/DependentPhysicalProperty.h"
#include "engine/math/Random.h"
#include "engine/runtime/Time.h"

namespace Quorvanta::Electrical {

namespace {

template <class T>
std::shared_ptr<Locale> NamedChild(Locale& node, const char* childName) {
  auto child = node.AddChild<T>();
  child->name = childName;
  return child;
}

}  // namespace

// --- ScalingModulator

void ScalingModulator::Setup() {
  Locale::Setup();
  const std::shared_ptr<Locale> input = NamedChild<Locale>(*this, "Input");
  const std::shared_ptr<Locale> output = NamedChild<Locale>(*this, "Output");
  inProp = PhysicalProperty::New<DependentPhysicalProperty>(input);
  outProp = PhysicalProperty::New<DependentPhysicalProperty>(output);
  input->properties.insert_or_assign(Measurable::constant, inProp);
  output->properties.insert_or_assign(Measurable::constant, outProp);
  outProp->AddDependency(inProp);
  outProp->scaleFactor(0.0f);
  auto factor = PhysicalProperty::New<DependentPhysicalProperty>(shared_from_this());
  properties.insert_or_assign(Measurable::constant, factor);
  // Kept as a member because SetConstant() has to remove the same delegate it added. It must be
  // bound before the first SetConstant() call below.
  factorHandler_ = engine::Bind(SelfAs(*this), &ScalingModulator::OnValueChanged);
  SetConstant(factor);
}

void ScalingModulator::SetConstant(const std::shared_ptr<PhysicalProperty>& factor) {
  // Unsubscribing first stops the old factor from triggering updates. A null `factor` only
  // detaches, and the output keeps its last scale. A new factor takes effect at its next
  // announcement, since the scale is not updated here.
  if (constant) constant->OnValueChanged.Remove(factorHandler_);
  constant = factor;
  if (constant) constant->OnValueChanged.Add(factorHandler_);
}

void ScalingModulator::OnValueChanged(float) {
  if (!constant || !outProp) return;
  // The argument is ignored and the factor read afresh: with input 5 and factor 0.4 the output
  // announces 2.
  outProp->scaleFactor(constant->GetValue());
  // Announce what the output now reads (input times factor).
  outProp->InvokeOnValueChanged(outProp->GetValue());
}

// --- RateModulator

void RateModulator::Setup() {
  Locale::Setup();
  const std::shared_ptr<Locale> input = NamedChild<Locale>(*this, "Input");
  const std::shared_ptr<Locale> output = NamedChild<Locale>(*this, "Output");
  inProp = PhysicalProperty::New<EquilibratedDependentPhysicalProperty>(input);
  outProp = PhysicalProperty::New<EquilibratedDependentPhysicalProperty>(output);
  input->properties.insert_or_assign(Measurable::constant, inProp);
  output->properties.insert_or_assign(Measurable::constant, outProp);
  outProp->AddDependency(inProp);
  outProp->SetConstants({1.0f, kDefaultRate}, 0);
  constant = PhysicalProperty::New<DependentPhysicalProperty>(shared_from_this());
  properties.insert_or_assign(Measurable::constant, constant);
  constant->OnValueChanged.Add(engine::Bind(SelfAs(*this), &RateModulator::OnValueChanged));
}

void RateModulator::OnValueChanged(float) {
  if (!constant || !outProp) return;
  // Entry 0 is the rate for the single dependency on the input; indexing an empty list would be
  // undefined behaviour, so the first rate is appended.
  if (outProp->ratesOfChange.empty()) {
    outProp->ratesOfChange.push_back(constant->GetValue());
  } else {
    outProp->ratesOfChange[0] = constant->GetValue();
  }
  outProp->InvokeOnValueChanged(outProp->GetValue());
}

// --- Clock

void Clock::Setup() {
  Locale::Setup();
  timeProperty = PhysicalProperty::New(shared_from_this(), 0.0f);
  properties.insert_or_assign(Measurable::constant, timeProperty);
  // Without a controller the clock is not registered for ticks here, and its time stays at the
  // initial 0 until something else calls Tick() or writes it.
  if (SystemController* controller = SystemController::Instance())
    controller->AddTickable(std::static_pointer_cast<ITickable>(SelfAs(*this)));
}

void Clock::Tick() {
  // The engine time runs on while the clock is out of normal: left at 12 s and returned to at 20
  // s, it reads 12 until the next tick and then jumps to 20.
  if (currentState != StateName::normal || !timeProperty) return;
  timeProperty->SetValue(engine::Time::time());
}

// --- Randomizer

void Randomizer::Setup() {
  Locale::Setup();
  auto low = AddIsolatedChild<Locale>("Min");
  auto high = AddIsolatedChild<Locale>("Max");
  minVal = PhysicalProperty::New(low, 0.0f);
  maxVal = PhysicalProperty::New(high, 0.0f);
  low->properties.insert_or_assign(Measurable::constant, minVal);
  high->properties.insert_or_assign(Measurable::constant, maxVal);
  auto drawn = PhysicalProperty::New(shared_from_this(), 0.0f);
  properties.insert_or_assign(Measurable::constant, drawn);
  // The handlers are stored in properties this node owns, so they hold it weakly to avoid an
  // ownership cycle.
  const std::weak_ptr<Randomizer> weak = SelfAs(*this);
  drawn->OnValueChanged.Add(engine::Delegate<float>([weak](float) {
    if (auto self = weak.lock()) self->externalSet = true;
  }));
  minVal->OnValueChanged.Add(engine::Delegate<float>([weak](float) {
    if (auto self = weak.lock()) self->SetRandomVal(false);
  }));
  maxVal->OnValueChanged.Add(engine::Delegate<float>([weak](float) {
    if (auto self = weak.lock()) self->SetRandomVal(true);
  }));
}

void Randomizer::SetRandomVal(bool) {
  // Nothing in this class clears externalSet again, so one announcement of the constant ends the
  // drawing.
  if (externalSet) return;
  const std::shared_ptr<PhysicalProperty> drawn = GetProperty(Measurable::constant);
  if (!drawn || !minVal || !maxVal) return;
  drawn->SetValue(engine::Random::Default().Range(minVal->GetValue(), maxVal->GetValue()));
}

}  // namespace Quorvanta::Electrical
