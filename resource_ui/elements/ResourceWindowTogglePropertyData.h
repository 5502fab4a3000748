#pragma once

#include <memory>
#include <string>
#include <utility>

#include "resource_ui/PropertyData.h"

namespace Quorvanta::UI::ResourceUI {

// The resource window (or bar button) an element opens: `key` is that record's id.
class ResourceWindowTogglePropertyData : public PropertyData {
 public:
  ResourceWindowTogglePropertyData() = default;
  explicit ResourceWindowTogglePropertyData(std::string windowId)
      : PropertyData(std::move(windowId)) {}
  PropertyDataPtr Clone() const override {
    return std::make_shared<ResourceWindowTogglePropertyData>(key);
  }

  // Switches the record on or off through the UI loader: a window opens or closes, a bar
  // button toggles; an id of no drawn record does nothing.
  void OpenResourceWindow() const { Toggle(true); }
  void CloseResourceWindow() const { Toggle(false); }
  // The label of the drawn view of that record, or empty.
  std::string ResourceWindowName() const;

 private:
  void Toggle(bool on) const;
};

}  // namespace Quorvanta::UI::ResourceUI
