/*
 * Passes a bound property's changes on through the input's own signal, with one delegate that
 * follows the binding from property to property.
 */
#include "electrical/model/LocaleParameter.h"

#include <utility>

#include "electrical/model/DependentPhysicalProperty.h"

namespace Quorvanta::Electrical {

LocaleInput::~LocaleInput() {
  if (_property && !relay_.empty()) _property->OnValueChanged.Remove(relay_);
}

void LocaleInput::property(std::shared_ptr<DependentPhysicalProperty> bound) {
  if (_property && !relay_.empty()) _property->OnValueChanged.Remove(relay_);
  _property = std::move(bound);
  if (relay_.empty()) {
    // The lock fails until a shared_ptr owns the input; binding before that stores the property
    // but relays nothing until property() is called again.
    if (std::shared_ptr<LocaleParameter> shared = weak_from_this().lock()) {
      auto self = std::static_pointer_cast<LocaleInput>(shared);
      relay_ = engine::Bind(self, &LocaleInput::InvokeOnValueChanged);
    }
  }
  if (_property && !relay_.empty()) _property->OnValueChanged.Add(relay_);
}

float LocaleInput::GetValue() const {
  return _property ? _property->GetValue() : value;
}

void LocaleInput::Destroy() {}

}  // namespace Quorvanta::Electrical
