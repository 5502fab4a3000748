// Registers the scene links to the model, so that scenes carry them and event wiring
// calls their operations.

#include "core/SystemModule.h"
#include "electrical/links/LinkToNamedLocale.h"
#include "electrical/links/LinkToProperty.h"
#include "electrical/links/LinkToState.h"
#include "electrical/links/MultiBoolSwitch.h"
#include "electrical/links/ToggleFaults.h"
#include "engine/reflect/TypeBuilder.h"

// Describes each type to the registry through a chained builder that takes a name string, the
// module and the registry, then attaches members by pointer. A base is registered ahead of the
// types that name it: LinkToLocale before the property and state links, LinkToNamedLocale before
// its two derived links. Types of the Electrical namespace get a dotted prefix, while the others
// go in under bare names.
QV_REGISTER_TYPES(ElectricalLinks) {
  using namespace Quorvanta::Electrical;
  // The prefix is joined to the class name, so LinkToState is registered as
  // Quorvanta.Electrical.LinkToState. Changing it renames every type built with it.
  const std::string ns = "Quorvanta.Electrical.";
  const char* m = Quorvanta::kSystemModule;
  // A plain value without a base, described here because the states list of LinkToState holds
  // elements of this type.
  engine::RegisterStruct<LocaleStateSelector>(ns + "LocaleStateSelector", m, registry)
      .Field("state", &LocaleStateSelector::state)
      .Field("onEnterState", &LocaleStateSelector::onEnterState)
      .Field("onExitState", &LocaleStateSelector::onExitState);
  // The linked field is working state: LinkToState::UpdateLocale sets it back to false outside
  // play before it links again.
  engine::RegisterClass<LinkToLocale>(ns + "LinkToLocale", m, registry)
      .Base<engine::Behaviour>()
      .Field("localeIndex", &LinkToLocale::localeIndex)
      .Field("onStateChange", &LinkToLocale::onStateChange)
      .Field("linked", &LinkToLocale::linked)
      .JsonIgnore()
      .Field("supressRelinking", &LinkToLocale::supressRelinking)
      .Method("ChangeState", &LinkToLocale::ChangeState)
      .Method("Isolate", &LinkToLocale::Isolate)
      .Method("Reconnect", &LinkToLocale::Reconnect)
      .Method("UpdateLocale", &LinkToLocale::UpdateLocale);
  // The two identical member pointers for currentValue pick different overloads by signature, the
  // const reader and the float writer, so both must keep this name.
  engine::RegisterClass<LinkToProperty>(ns + "LinkToProperty", m, registry)
      .Base<LinkToLocale>()
      .Field("propertyName", &LinkToProperty::propertyName)
      .Field("onValueChanged", &LinkToProperty::onValueChanged)
      .Field("valueChanged", &LinkToProperty::valueChanged)
      .Property("currentValue", &LinkToProperty::currentValue, &LinkToProperty::currentValue)
      .JsonIgnore()
      .Method("SetValue", &LinkToProperty::SetValue)
      .Method("ChangeValueBy", &LinkToProperty::ChangeValueBy);
  // registeredListeners is left out because it only tracks the running registration. ToggleState
  // and Debug have empty bodies but stay listed, so bindings that use those names still find a
  // method.
  engine::RegisterClass<LinkToState>(ns + "LinkToState", m, registry)
      .Base<LinkToLocale>()
      .Field("stateName", &LinkToState::stateName)
      .Field("onEnterState", &LinkToState::onEnterState)
      .Field("onExitState", &LinkToState::onExitState)
      .Field("states", &LinkToState::states)
      .Method("ToggleState", &LinkToState::ToggleState)
      .Method("Debug", &LinkToState::Debug);
  engine::RegisterClass<Quorvanta::ToggleFaults>("ToggleFaults", m, registry)
      .Base<engine::Behaviour>()
      .Field("locale", &Quorvanta::ToggleFaults::locale)
      .Method("ToggleFault", &Quorvanta::ToggleFaults::ToggleFault);
  // Derives from Behaviour and not from LinkToLocale, so localeIndex, Isolate and Reconnect do not
  // come with it.
  engine::RegisterClass<LinkToNamedLocale>(ns + "LinkToNamedLocale", m, registry)
      .Base<engine::Behaviour>()
      .Field("localeName", &LinkToNamedLocale::localeName)
      .Field("onStateChange", &LinkToNamedLocale::onStateChange)
      .Method("ChangeState", &LinkToNamedLocale::ChangeState);
  engine::RegisterClass<LinkToNamedProperty>(ns + "LinkToNamedProperty", m, registry)
      .Base<LinkToNamedLocale>()
      .Field("propertyName", &LinkToNamedProperty::propertyName)
      .Field("onValueChanged", &LinkToNamedProperty::onValueChanged)
      .Method("SetValue", &LinkToNamedProperty::SetValue);
  engine::RegisterClass<LinkToNamedState>(ns + "LinkToNamedState", m, registry)
      .Base<LinkToNamedLocale>()
      .Field("stateName", &LinkToNamedState::stateName)
      .Field("onEnterState", &LinkToNamedState::onEnterState)
      .Field("onExitState", &LinkToNamedState::onExitState)
      .Method("StateEntered", &LinkToNamedState::StateEntered)
      .Method("ToggleState", &LinkToNamedState::ToggleState);
  // SourceA holds the item that is on. Being a registered field, it can be set beforehand, and
  // then activating a different item raises turnOffA before turnOnA.
  engine::RegisterClass<Quorvanta::MultiBoolSwitch>("MultiBoolSwitch", m, registry)
      .Base<engine::Behaviour>()
      .Field("SourceA", &Quorvanta::MultiBoolSwitch::SourceA)
      .Field("turnOnA", &Quorvanta::MultiBoolSwitch::turnOnA)
      .Field("turnOffA", &Quorvanta::MultiBoolSwitch::turnOffA)
      .Method("activateNewItem", &Quorvanta::MultiBoolSwitch::activateNewItem);
  // It has no members to list; the entry makes the type known by name.
  engine::RegisterClass<Quorvanta::LinkSwitchState>("LinkSwitchState", m, registry)
      .Base<engine::Behaviour>();
  engine::RegisterStruct<Quorvanta::LinkID>("LinkID", m, registry)
      .Field("id", &Quorvanta::LinkID::id)
      .Field("indices", &Quorvanta::LinkID::indices);
}
