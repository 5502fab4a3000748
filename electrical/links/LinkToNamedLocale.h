#pragma once

#include <memory>
#include <string>
#include <vector>

#include "electrical/ElectricalEnums.h"
#include "engine/core/Behaviour.h"
#include "engine/core/EngineEvent.h"
#include "engine/core/Signal.h"

namespace Quorvanta::Electrical {

class Locale;
class PhysicalProperty;

// Binds a scene object to a model node found by names: `localeName` from a top-level
// node down, or, when empty, the names of the scene objects that carry named links from
// the outermost ancestor down to this object. Re-linked at every model build.
class LinkToNamedLocale : public engine::Behaviour {
 public:
  QV_CLONEABLE(LinkToNamedLocale)

  LinkToNamedLocale() = default;
  LinkToNamedLocale(const LinkToNamedLocale& other);

  std::vector<std::string> localeName;
  engine::EngineEvent<> onStateChange;
  bool linked = false;

  std::shared_ptr<Locale> locale() const { return locale_.lock(); }
  void LinkLocale();
  void FindLocaleByName();
  // The name path this link resolves (its own names, or the scene path of named links).
  std::vector<std::string> NamePath() const;
  // Sends a linked node to the named state; nothing while unlinked.
  void ChangeState(std::string newState);
  virtual void RegisterListeners();

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;

  std::weak_ptr<Locale> locale_;
  engine::Connection stateConnection_;
};

// A property of a node found by names.
class LinkToNamedProperty : public LinkToNamedLocale {
 public:
  QV_CLONEABLE(LinkToNamedProperty)

  LinkToNamedProperty() = default;
  LinkToNamedProperty(const LinkToNamedProperty& other);

  Measurable propertyName = Measurable::potential;
  engine::EngineEvent<float> onValueChanged;

  float currentValue();
  void SetValue(float v);
  void RegisterListeners() override;
  void ValueChanged(float v) { onValueChanged.Invoke(v); }

  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  engine::Connection valueConnection_;
};

// One state of a node found by names.
class LinkToNamedState : public LinkToNamedLocale {
 public:
  QV_CLONEABLE(LinkToNamedState)

  LinkToNamedState() = default;
  LinkToNamedState(const LinkToNamedState& other);

  StateName stateName = StateName::normal;
  engine::EngineEvent<> onEnterState;
  engine::EngineEvent<> onExitState;

  StateName currentState();
  void RegisterListeners() override;
  void StateEntered() { onEnterState.Invoke(); }
  // normal -> stateName, stateName -> normal; any other state stays.
  void ToggleState();

  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  engine::Connection enterConnection_;
  engine::Connection exitConnection_;
};

}  // namespace Quorvanta::Electrical
