/*
 * Connects a stored record to the electrical model: static helpers read and write the record's
 * path and property name, and Resolve turns a path or GUID into a node. An instance goes further,
 * with ResolveLocale filling loc and Follow then subscribing to one of that node's properties.
 * Follow therefore needs ResolveLocale, or a loc set directly, beforehand.
 */
#include "diagrams/overlays/PropertyBinding.h"

#include <utility>

#include "electrical/ElectricalEnums.h"
#include "electrical/SystemController.h"
#include "electrical/model/Locale.h"
#include "electrical/model/PhysicalProperty.h"
#include "engine/scene/Find.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIData.h"

namespace Quorvanta::UI::ResourceUI {

std::optional<std::vector<int32_t>> PropertyBinding::LocalePath(const UIData& record) {
  auto entry = record.GetPropertyData<IntArrayPropertyData>(kLocale);
  // An entry without data counts as unbound, whereas an empty array is still returned as a path.
  if (!entry || !entry->data) return std::nullopt;
  return *entry->data;
}

void PropertyBinding::LocalePath(UIData& record, const std::vector<int32_t>& path) {
  // The path is copied into a new vector, so later changes to the caller's vector do not reach the
  // record.
  record.SetPropertyData(std::make_shared<IntArrayPropertyData>(
      kLocale, std::make_shared<std::vector<int32_t>>(path)));
}

std::optional<std::string> PropertyBinding::PropertyName(const UIData& record) {
  auto entry = record.GetPropertyData<StringPropertyData>(kProperty);
  if (!entry) return std::nullopt;
  return entry->data;
}

void PropertyBinding::PropertyName(UIData& record, const std::string& name) {
  record.SetPropertyData(std::make_shared<StringPropertyData>(kProperty, name));
}

std::shared_ptr<Electrical::Locale> PropertyBinding::Resolve(const std::vector<int32_t>& path,
                                                             std::optional<engine::Guid> guid) {
  auto* model = engine::FindObjectOfType<Electrical::SystemController>();
  if (model == nullptr) return nullptr;
  // The empty callback discards the text GetLocale hands it.
  return model->GetLocale(path, guid, [](const std::string&) {});
}

void PropertyBinding::ResolveLocale(const UIData& record) {
  const std::optional<std::vector<int32_t>> path = LocalePath(record);
  if (!path) return;
  std::optional<engine::Guid> guid;
  if (auto text = record.GetPropertyData<StringPropertyData>(kLocaleGuid); text && text->data)
    guid = engine::Guid::Parse(*text->data);
  // A path that resolves to nothing sets loc to null. An existing subscription is left running
  // until Follow replaces it or Stop ends it.
  loc = Resolve(*path, guid);
}

bool PropertyBinding::Follow(const std::optional<std::string>& name,
                             engine::Delegate<float> onValue) {
  if (!loc) return false;
  connection_.Disconnect();
  const std::optional<Electrical::Measurable> kind =
      name ? Electrical::ParseMeasurable(*name) : std::nullopt;
  if (!kind) return false;
  const auto found = loc->properties.find(*kind);
  if (found == loc->properties.end() || !found->second) return false;
  // Assigned after the checks, so a failed call can leave the previous prop in place without a
  // subscription; following() tells whether one is active.
  prop = found->second;
  connection_ = prop->OnValueChanged.Connect(onValue);
  // Hands over the current value at once, so the overlay need not wait for the next change.
  onValue.InvokeIfNotNull(prop->GetValue());
  return true;
}

void PropertyBinding::Stop() {
  connection_.Disconnect();
}

}  // namespace Quorvanta::UI::ResourceUI
