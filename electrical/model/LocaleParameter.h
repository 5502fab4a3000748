#pragma once

#include <memory>
#include <string>

#include "electrical/ElectricalEnums.h"
#include "engine/core/Delegate.h"
#include "engine/core/Signal.h"

namespace Quorvanta::Electrical {

class DependentPhysicalProperty;

// A named float term of a parametric node's expressions: a constant, an input, an
// operation or an output. A literal number in an expression is a parameter without a name.
class LocaleParameter : public std::enable_shared_from_this<LocaleParameter> {
 public:
  LocaleParameter() = default;
  explicit LocaleParameter(std::string parameterName) : name(std::move(parameterName)) {}
  LocaleParameter(std::string parameterName, float initialValue)
      : name(std::move(parameterName)), value(initialValue) {}
  virtual ~LocaleParameter() = default;
  LocaleParameter(const LocaleParameter&) = delete;
  LocaleParameter& operator=(const LocaleParameter&) = delete;

  std::string name;
  float value = 0.0f;
  engine::Signal<float> OnValueChanged;
  // The handler a term subscribes to the terms or properties it listens to.
  engine::Delegate<float> onValueChangedAction;

  virtual float GetValue() const { return value; }
  // Releases the term's listeners; nothing for a plain parameter.
  virtual void Destroy() {}
  void InvokeOnValueChanged(float v) { OnValueChanged.Raise(v); }
};

// An input of a parametric node: a parameter bound to a dependent property of the node,
// whose changes it passes on as its own.
class LocaleInput : public LocaleParameter {
 public:
  LocaleInput() = default;
  LocaleInput(std::string inputName, Measurable type)
      : LocaleParameter(std::move(inputName)), propertyType(type) {}
  ~LocaleInput() override;

  Measurable propertyType = Measurable::potential;

  std::shared_ptr<DependentPhysicalProperty> property() const { return _property; }
  // Moves the input's listener from the previous property to this one.
  void property(std::shared_ptr<DependentPhysicalProperty> bound);
  // The bound property's value; the stored value while unbound.
  float GetValue() const override;
  void Destroy() override;

 private:
  std::shared_ptr<DependentPhysicalProperty> _property;
  engine::Delegate<float> relay_;
};

}  // namespace Quorvanta::Electrical
