#include "electrical/model/DependentPhysicalProperty.h"

#include <string>
#include <unordered_set>

#include "engine/core/Log.h"

namespace Quorvanta::Electrical {

void DependentPhysicalProperty::Created() {
  // The handlers are made with the first dependency: most terminals' phase never has one.
}

void DependentPhysicalProperty::EnsureHandlers() {
  if (!valueChangeAction.empty()) return;
  std::shared_ptr<PhysicalProperty> shared = weak_from_this().lock();
  if (!shared) return;  // not a shared object: nothing can hold a handle to it
  auto self = std::static_pointer_cast<DependentPhysicalProperty>(shared);
  valueChangeAction = engine::Bind(self, &DependentPhysicalProperty::OnValueChange);
}

void DependentPhysicalProperty::scaleFactor(float factor) {
  _scaleFactor = factor;
  const std::vector<std::shared_ptr<PhysicalProperty>> sources = dependentOn;
  for (const auto& source : sources) {
    if (source) source->InvokeOnValueChanged(source->GetValue());
  }
}

float DependentPhysicalProperty::GetValue() const {
  if (dependentOn.empty() || !dependentOn.front()) return value;
  return dependentOn.front()->GetValue() * _scaleFactor;
}

void DependentPhysicalProperty::SetValue(float val) {
  value = val;
  OnValueChanged.Raise(val);
}

bool DependentPhysicalProperty::CheckConstants(const std::vector<float>& values, const char* kind) {
  if (!values.empty()) return true;
  engine::Log::Warning(std::string("SetConstants of a ") + kind +
                       " property needs at least one value; its constants stay as they are");
  return false;
}

bool DependentPhysicalProperty::SetConstants(const std::vector<float>& values) {
  if (!CheckConstants(values, "dependent")) return false;
  scaleFactor(values[0]);
  return true;
}

bool DependentPhysicalProperty::AddDependency(const std::shared_ptr<PhysicalProperty>& source) {
  EnsureHandlers();
  return Subscribe(source, valueChangeAction);
}

bool DependentPhysicalProperty::Subscribe(const std::shared_ptr<PhysicalProperty>& source,
                                          const engine::Delegate<float>& handler) {
  if (!source) {
    engine::Log::Warning("A dependent property cannot depend on no property");
    return false;
  }
  if (WouldCloseCycle(*source)) {
    engine::Log::Error(
        "A property dependency that would close a cycle of dependent properties "
        "was refused");
    return false;
  }
  dependentOn.push_back(source);
  subscribed_.push_back(handler);
  source->OnValueChanged.Add(handler);
  return true;
}

void DependentPhysicalProperty::OnValueChange(float v) {
  OnValueChanged.Raise(_scaleFactor * v);
}

void DependentPhysicalProperty::ClearDependencies() {
  for (size_t i = 0; i < dependentOn.size(); ++i) {
    const auto& source = dependentOn[i];
    if (!source) continue;
    if (i < subscribed_.size()) source->OnValueChanged.Remove(subscribed_[i]);
    source->OnValueChanged.Remove(valueChangeAction);
  }
  dependentOn.clear();
  subscribed_.clear();
}

bool DependentPhysicalProperty::WouldCloseCycle(const PhysicalProperty& source) const {
  // Walk the sources of `source`; reaching this property means it would feed itself.
  if (&source == this) return true;
  // A dependent listens to its sources: nothing can depend on a property that nothing
  // listens to, so no cycle can pass through it. Each terminal's phase follows the one
  // before it along a circuit: walking that chain on every link made a build quadratic.
  if (OnValueChanged.empty()) return false;
  // A source that depends on nothing ends the walk at once (the usual case): no scratch.
  const auto* first = dynamic_cast<const DependentPhysicalProperty*>(&source);
  if (first == nullptr || first->dependentOn.empty()) return false;
  std::vector<const PhysicalProperty*> stack{&source};
  std::unordered_set<const PhysicalProperty*> seen;
  while (!stack.empty()) {
    const PhysicalProperty* current = stack.back();
    stack.pop_back();
    if (current == this) return true;
    if (!seen.insert(current).second) continue;
    if (const auto* dependent = dynamic_cast<const DependentPhysicalProperty*>(current)) {
      for (const auto& next : dependent->dependentOn) {
        if (next) stack.push_back(next.get());
      }
    }
  }
  return false;
}

}  // namespace Quorvanta::Electrical
