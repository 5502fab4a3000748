#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Guid.h"
#include "engine/core/Signal.h"

namespace Quorvanta::Electrical {
class Locale;
class PhysicalProperty;
}  // namespace Quorvanta::Electrical

namespace Quorvanta::UI::ResourceUI {

class UIData;

// The model property a value or dial overlay follows: the node named by the record's
// "locale" path (and "localeGuid", tried first) and its property named by "property". The
// subscription to the property's value changes is scoped: it ends when the binding follows
// another property, is stopped, or is destroyed with its view.
class PropertyBinding {
 public:
  static constexpr const char* kLocale = "locale";
  static constexpr const char* kLocaleGuid = "localeGuid";
  static constexpr const char* kProperty = "property";

  std::shared_ptr<Electrical::Locale> loc;
  std::shared_ptr<Electrical::PhysicalProperty> prop;

  // The record's stored path, none when absent.
  static std::optional<std::vector<int32_t>> LocalePath(const UIData& record);
  static void LocalePath(UIData& record, const std::vector<int32_t>& path);
  // The record's "property" text, none when absent.
  static std::optional<std::string> PropertyName(const UIData& record);
  static void PropertyName(UIData& record, const std::string& name);

  // The node named by the path (and the GUID when `useGuid`), or null.
  static std::shared_ptr<Electrical::Locale> Resolve(const std::vector<int32_t>& path,
                                                     std::optional<engine::Guid> guid);
  // loc from the record's path and GUID; unchanged when the record has no path.
  void ResolveLocale(const UIData& record);
  // With a resolved node that has the property named (a `Measurable` name, spelled
  // exactly): follows it and runs `onValue` once with its value; true then. Otherwise
  // nothing changes (a previous property is no longer followed).
  bool Follow(const std::optional<std::string>& name, engine::Delegate<float> onValue);
  // Ends the subscription.
  void Stop();
  bool following() const { return connection_.connected(); }

 private:
  engine::Connection connection_;
};

}  // namespace Quorvanta::UI::ResourceUI
