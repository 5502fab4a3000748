#pragma once

#include <memory>
#include <vector>

#include "electrical/model/PhysicalProperty.h"
#include "engine/core/Delegate.h"

namespace Quorvanta::Electrical {

// A property that follows other properties (its sources): it reads the first source
// scaled, and passes every change of a source on to its own listeners, scaled. Kinds
// derived from it change how a value is read and what a source change does.
//
// A dependency that would close a cycle of dependents is refused: the change handlers
// pass every notification on, so a cycle would recurse without end.
class DependentPhysicalProperty : public PhysicalProperty {
 public:
  using PhysicalProperty::PhysicalProperty;

  // The sources, in the order added; the first one governs GetValue.
  std::vector<std::shared_ptr<PhysicalProperty>> dependentOn;
  float _scaleFactor = 1.0f;
  // The handler subscribed to each source's OnValueChanged; it calls OnValueChange.
  engine::Delegate<float> valueChangeAction;

  float scaleFactor() const { return _scaleFactor; }
  // Stores the factor, then re-announces every source's current value through that
  // source's own event, so that every listener of the source re-evaluates.
  void scaleFactor(float factor);

  // The first source's value × scale; the stored value without sources.
  float GetValue() const override;
  // Stores the value and raises OnValueChanged every time (no threshold).
  void SetValue(float val) override;
  // Sets the scale to values[0]. False (and nothing changes) for an empty array.
  virtual bool SetConstants(const std::vector<float>& values);
  // Appends `source` and subscribes to it (the same source twice subscribes twice).
  // False, logged, when `source` is none or the link would close a cycle.
  virtual bool AddDependency(const std::shared_ptr<PhysicalProperty>& source);
  // A source changed to v: raises scale × v without storing it.
  virtual void OnValueChange(float v);
  // Unsubscribes from every source and empties the list.
  void ClearDependencies();

  // True when making this property depend on `source` would close a cycle.
  bool WouldCloseCycle(const PhysicalProperty& source) const;

 protected:
  void Created() override;
  // Makes the handlers, on the first dependency (also for a property made without New).
  virtual void EnsureHandlers();
  // AddDependency with `handler` as the subscribed listener.
  bool Subscribe(const std::shared_ptr<PhysicalProperty>& source,
                 const engine::Delegate<float>& handler);
  // False (logged) for an empty constants array.
  static bool CheckConstants(const std::vector<float>& values, const char* kind);

 private:
  // The listener subscribed to each source, parallel to dependentOn.
  std::vector<engine::Delegate<float>> subscribed_;
};

}  // namespace Quorvanta::Electrical
