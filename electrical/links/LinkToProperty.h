#pragma once

#include <memory>
#include <optional>

#include "electrical/ElectricalEnums.h"
#include "electrical/links/LinkToLocale.h"
#include "electrical/views/ViewTargets.h"

namespace Quorvanta::Electrical {

class PhysicalProperty;

// Binds a scene object to one property of a model node: the scene writes the value, and
// the property's changes raise the link's events. A node that lacks the property reads
// 0 and skips writes (logged once).
class LinkToProperty : public LinkToLocale, public IPropertyValueSource {
 public:
  QV_CLONEABLE(LinkToProperty)

  LinkToProperty() = default;
  LinkToProperty(const LinkToProperty& other);

  Measurable propertyName = Measurable::potential;
  engine::EngineEvent<float> onValueChanged;
  engine::EngineEvent<> valueChanged;

  // The property's value (linking first when not linked).
  float currentValue() const override;
  void currentValue(float value);
  // Writes the property; before the link links, the last value waits for it while the
  // object is active (one pending write per link).
  void SetValue(float v);
  void ChangeValueBy(float delta);
  void RegisterListeners() override;
  void UpdateLocale() override;
  // Raises onValueChanged(v), then valueChanged.
  void ValueChanged(float v);

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<PhysicalProperty> Property();
  engine::Routine ApplyPendingValue();

  std::optional<float> pendingValue_;
  bool waitingForValue_ = false;
  engine::Connection valueConnection_;
};

}  // namespace Quorvanta::Electrical
