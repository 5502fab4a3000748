/*
 * Adds one measurable of the linked node to a scene link: reading it, writing it and reporting its
 * changes. Reads link on demand and fall back to 0. Writes go straight to the property once
 * linked, or else wait in a routine, in the way the base holds back state requests.
 * RegisterListeners subscribes to the property's signal, and ValueChanged passes each new value on
 * to two scene events.
 */
#include "electrical/links/LinkToProperty.h"

#include "electrical/SystemController.h"
#include "electrical/model/Locale.h"
#include "electrical/model/PhysicalProperty.h"
#include "engine/core/RefRemap.h"
#include "engine/runtime/Application.h"

namespace Quorvanta::Electrical {

// The value subscription and any waiting value are not copied; they belong to the node and routine
// of the original.
LinkToProperty::LinkToProperty(const LinkToProperty& other)
    : LinkToLocale(other),
      IPropertyValueSource(other),
      propertyName(other.propertyName),
      onValueChanged(other.onValueChanged),
      valueChanged(other.valueChanged) {}

void LinkToProperty::RemapRefs(const engine::RefRemap& remap) {
  LinkToLocale::RemapRefs(remap);
  remap(onValueChanged);
  remap(valueChanged);
}

std::shared_ptr<PhysicalProperty> LinkToProperty::Property() {
  std::shared_ptr<Locale> node = locale();
  if (node == nullptr) return nullptr;
  std::shared_ptr<PhysicalProperty> property = node->GetProperty(propertyName);
  if (property == nullptr) {
    // A missing property can be met on every read, so the warning goes through LogOnce; a missing
    // node returns earlier without one.
    LogOnce("The node " + node->name + " linked on " + name() + " has no property " +
            std::string(MeasurableName(propertyName)));
  }
  return property;
}

float LinkToProperty::currentValue() const {
  // The read is const for callers, yet it may have to link and may log, and both change the
  // object.
  auto* self = const_cast<LinkToProperty*>(this);
  if (!linked) self->LinkLocale();
  std::shared_ptr<PhysicalProperty> property = self->Property();
  return property != nullptr ? property->GetValue() : 0.0f;
}

void LinkToProperty::currentValue(float value) {
  if (!linked) LinkLocale();
  SetValue(value);
}

void LinkToProperty::SetValue(float v) {
  if (linked && locale() != nullptr) {
    if (std::shared_ptr<PhysicalProperty> property = Property()) property->SetValue(v);
    return;
  }
  // An inactive object drops the value instead of keeping it. On an active one, 5 followed by 7
  // before the link exists writes just 7.
  if (!isActiveAndEnabled()) return;
  pendingValue_ = v;
  if (waitingForValue_) return;
  waitingForValue_ = true;
  StartRoutine(ApplyPendingValue());
}

engine::Routine LinkToProperty::ApplyPendingValue() {
  LinkToProperty* self = this;
  auto ready = engine::Wait::Until([self] { return self->linked && self->locale() != nullptr; });
  co_await ready;
  // Cleared before SetValue, which may have to wait again if the node has gone in the meantime.
  waitingForValue_ = false;
  if (!pendingValue_) co_return;
  const float value = *pendingValue_;
  pendingValue_.reset();
  SetValue(value);
}

void LinkToProperty::ChangeValueBy(float delta) {
  // The sum starts from what the read returns: 10 with a delta of -3 writes 7, and a value that
  // can't be read counts as 0.
  SetValue(currentValue() + delta);
}

void LinkToProperty::Start() {
  SystemController* model = SystemController::Instance();
  if (model != nullptr && model->systemReady && engine::Application::isPlaying()) {
    LinkLocale();
    return;
  }
  if (model == nullptr) return;
  model->onSystemReady.Add(this, [this] {
    // Play is tested when the event fires, not when the listener is added, so builds outside play
    // add no value subscription.
    if (engine::Application::isPlaying()) RegisterListeners();
  });
}

void LinkToProperty::OnDestroy() {
  valueConnection_.Disconnect();
  // The base ends the state subscription, which this override would otherwise leave connected.
  LinkToLocale::OnDestroy();
}

void LinkToProperty::RegisterListeners() {
  // The subscription to an old node ends before the link moves on.
  valueConnection_.Disconnect();
  LinkLocale();
  std::shared_ptr<Locale> node = locale();
  if (node == nullptr) return;
  if (std::shared_ptr<PhysicalProperty> property = Property()) {
    valueConnection_ = property->OnValueChanged.Connect(
        engine::Delegate<float>([this](float v) { ValueChanged(v); }));
  }
  linked = true;
}

void LinkToProperty::UpdateLocale() {
  linked = false;
  // Outside play the link is just resolved again; in play the value subscription has to move to
  // the new node as well.
  if (!engine::Application::isPlaying()) {
    LinkLocale();
    return;
  }
  RegisterListeners();
}

void LinkToProperty::ValueChanged(float v) {
  // Listeners that take the value run before those that take no argument.
  onValueChanged.Invoke(v);
  valueChanged.Invoke();
}

}  // namespace Quorvanta::Electrical
