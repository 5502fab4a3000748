/*
 * Ties scene objects to model nodes by name instead of by stored index or GUID, with variants for
 * one property and one state. Start adds a listener for the model's ready event, and that listener
 * calls the virtual RegisterListeners, so each variant subscribes to the signals it needs. Each
 * override drops its old connections, resolves the name path again and connects to the node found.
 * Reads may link on demand, while writes and state changes do nothing on an unlinked object.
 */
#include "electrical/links/LinkToNamedLocale.h"

#include <algorithm>
#include <exception>

#include "electrical/SystemController.h"
#include "electrical/links/LinkToLocale.h"
#include "electrical/model/Locale.h"
#include "electrical/model/PhysicalProperty.h"
#include "electrical/model/State.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"

namespace Quorvanta::Electrical {

// --- LinkToNamedLocale

LinkToNamedLocale::LinkToNamedLocale(const LinkToNamedLocale& other)
    : engine::Behaviour(other), localeName(other.localeName), onStateChange(other.onStateChange) {}

void LinkToNamedLocale::RemapRefs(const engine::RefRemap& remap) {
  remap(onStateChange);
}

void LinkToNamedLocale::Start() {
  if (SystemController* model = SystemController::Instance()) {
    model->onSystemReady.Add(this, [this] { RegisterListeners(); });
  }
}

std::vector<std::string> LinkToNamedLocale::NamePath() const {
  if (!localeName.empty()) return localeName;
  std::vector<std::string> path;
  if (sceneObject() == nullptr) return path;
  // From the outermost ancestor down to this object.
  std::vector<LinkToNamedLocale*> links =
      sceneObject()->GetComponentsInParent<LinkToNamedLocale>(true);
  // The engine lists components from this object upwards, while a model path runs from the top
  // level down.
  std::reverse(links.begin(), links.end());
  const engine::SceneObject* last = nullptr;
  for (const LinkToNamedLocale* link : links) {
    // Links with names of their own add nothing to the scene path. `last` drops a repeat of the
    // same object: "Panel" with one link above "Breaker" with two gives {"Panel", "Breaker"}.
    if (!link->localeName.empty() || link->sceneObject() == last) continue;
    last = link->sceneObject();
    path.push_back(link->name());
  }
  return path;
}

void LinkToNamedLocale::FindLocaleByName() {
  SystemController* model = SystemController::Instance();
  if (model == nullptr) return;
  // An unresolved path returns before the weak pointer or `linked` is touched, so an earlier link
  // stays as it was.
  std::shared_ptr<Locale> found = model->GetLocale(NamePath());
  if (!found) return;
  locale_ = found;
  linked = true;
}

void LinkToNamedLocale::LinkLocale() {
  SystemController* model = SystemController::Instance();
  if (model == nullptr || !model->systemReady) return;
  if (localeName.empty()) {
    FindLocaleByName();
    return;
  }
  std::shared_ptr<Locale> found = model->GetLocale(localeName);
  if (!found) return;
  locale_ = found;
  linked = true;
}

void LinkToNamedLocale::ChangeState(std::string newState) {
  std::shared_ptr<Locale> node = locale();
  // There is no waiting here as in LinkToLocale: a request made before the link exists is dropped.
  if (!linked || node == nullptr) return;
  const std::optional<StateName> state = ParseLinkState(newState);
  if (!state) return;
  try {
    node->TransitionToState(*state);
  } catch (const std::exception&) {
    // A failing state change started from the scene is dropped.
  }
}

void LinkToNamedLocale::RegisterListeners() {
  // Ended before linking, so that repeated builds leave one subscription instead of adding one
  // each time.
  stateConnection_.Disconnect();
  LinkLocale();
  if (std::shared_ptr<Locale> node = locale()) {
    stateConnection_ =
        node->OnStateChange.Connect(engine::Delegate<>([this] { onStateChange.Invoke(); }));
  }
}

// --- LinkToNamedProperty

LinkToNamedProperty::LinkToNamedProperty(const LinkToNamedProperty& other)
    : LinkToNamedLocale(other),
      propertyName(other.propertyName),
      onValueChanged(other.onValueChanged) {}

void LinkToNamedProperty::RemapRefs(const engine::RefRemap& remap) {
  // The base remaps `onStateChange`; without this call that event would be passed over in a
  // property link.
  LinkToNamedLocale::RemapRefs(remap);
  remap(onValueChanged);
}

float LinkToNamedProperty::currentValue() {
  // A read links on demand, so it can work before the ready event has reached this object. The
  // result is 0 when the node or the property is missing, which a caller can't tell from a real
  // zero.
  if (!linked) LinkLocale();
  std::shared_ptr<Locale> node = locale();
  std::shared_ptr<PhysicalProperty> property = node ? node->GetProperty(propertyName) : nullptr;
  return property ? property->GetValue() : 0.0f;
}

void LinkToNamedProperty::SetValue(float v) {
  std::shared_ptr<Locale> node = locale();
  // Unlike the read above, a write doesn't try to link first.
  if (!linked || node == nullptr) return;
  if (std::shared_ptr<PhysicalProperty> property = node->GetProperty(propertyName))
    property->SetValue(v);
}

void LinkToNamedProperty::RegisterListeners() {
  valueConnection_.Disconnect();
  LinkLocale();
  std::shared_ptr<Locale> node = locale();
  if (node == nullptr) return;
  if (std::shared_ptr<PhysicalProperty> property = node->GetProperty(propertyName)) {
    valueConnection_ = property->OnValueChanged.Connect(
        engine::Delegate<float>([this](float v) { ValueChanged(v); }));
  }
  // Also reached when the node lacks the property: the object then counts as linked, but has no
  // value subscription.
  linked = true;
}

// --- LinkToNamedState

LinkToNamedState::LinkToNamedState(const LinkToNamedState& other)
    : LinkToNamedLocale(other),
      stateName(other.stateName),
      onEnterState(other.onEnterState),
      onExitState(other.onExitState) {}

void LinkToNamedState::RemapRefs(const engine::RefRemap& remap) {
  LinkToNamedLocale::RemapRefs(remap);
  remap(onEnterState);
  remap(onExitState);
}

StateName LinkToNamedState::currentState() {
  // Resolved anew on each call, even when linked, so the answer follows the names as they stand
  // now. Without a node the state reads as normal.
  LinkLocale();
  std::shared_ptr<Locale> node = locale();
  return node != nullptr ? node->currentState : StateName::normal;
}

void LinkToNamedState::RegisterListeners() {
  enterConnection_.Disconnect();
  exitConnection_.Disconnect();
  LinkLocale();
  std::shared_ptr<Locale> node = locale();
  if (node == nullptr) return;
  if (std::shared_ptr<Electrical::State> state = node->GetState(stateName)) {
    enterConnection_ = state->OnEnterState.Connect(engine::Delegate<>([this] { StateEntered(); }));
    exitConnection_ =
        state->OnExitState.Connect(engine::Delegate<>([this] { onExitState.Invoke(); }));
  }
  linked = true;
}

void LinkToNamedState::ToggleState() {
  // Reading the state first also links the object, which ChangeState needs. With `stateName` set
  // to intermediate, normal goes to intermediate and intermediate to normal. The state travels as
  // text because ChangeState parses a name.
  const StateName current = currentState();
  if (current == StateName::normal) {
    ChangeState(std::string(StateNameName(stateName)));
  } else if (current == stateName) {
    ChangeState("normal");
  }
}

}  // namespace Quorvanta::Electrical
