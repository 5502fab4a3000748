#pragma once

#include <memory>
#include <utility>

#include "engine/core/Signal.h"

namespace Quorvanta::Electrical {

class Locale;

// A float quantity of a model node. Properties are shared objects: the node's property
// map owns them, dependents hold their sources, outside holders keep weak handles.
//
// Always make a property with New: it runs the kind's creation hook once the object is
// shared (the hook subscribes the property's own handlers and registers time-driven kinds
// with the controller, which a constructor cannot do).
class PhysicalProperty : public std::enable_shared_from_this<PhysicalProperty> {
 public:
  template <class T = PhysicalProperty, class... A>
  static std::shared_ptr<T> New(A&&... args) {
    std::shared_ptr<T> property = std::make_shared<T>(std::forward<A>(args)...);
    static_cast<PhysicalProperty&>(*property).Created();
    return property;
  }

  PhysicalProperty() = default;
  explicit PhysicalProperty(const std::shared_ptr<Locale>& owner);
  PhysicalProperty(const std::shared_ptr<Locale>& owner, float initialValue);
  virtual ~PhysicalProperty() = default;
  PhysicalProperty(const PhysicalProperty&) = delete;
  PhysicalProperty& operator=(const PhysicalProperty&) = delete;

  // The stored value.
  float value = 0.0f;
  // Raised with the new value; listeners run in subscription order, synchronously.
  engine::Signal<float> OnValueChanged;
  // The owning node (none for a free property).
  std::weak_ptr<Locale> locale;

  // The quantity as this kind computes it; the stored value for a plain property.
  virtual float GetValue() const;
  // Stores `val`; raises OnValueChanged only when it moved by more than 0.001, so that
  // numerical noise of a re-solve wakes no listener.
  virtual void SetValue(float val);
  // Raises OnValueChanged with `val` without storing it.
  void InvokeOnValueChanged(float val);
  void ClearOnValueChanged();

  // The smallest change SetValue announces.
  static constexpr float kChangeThreshold = 0.001f;

 protected:
  // Runs once, right after New made the shared object.
  virtual void Created() {}
};

}  // namespace Quorvanta::Electrical
