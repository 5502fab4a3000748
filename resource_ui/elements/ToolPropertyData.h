#pragma once

#include <memory>
#include <string>
#include <utility>

#include "resource_ui/PropertyData.h"

namespace Quorvanta::UI::ResourceUI {

// The tool an element opens: `key` is the tool's name, `measurementType` the measurement
// it starts on (empty for the tool's own default).
class ToolPropertyData : public PropertyData {
 public:
  ToolPropertyData() = default;
  explicit ToolPropertyData(std::string toolName, std::string measurementType_ = {})
      : PropertyData(std::move(toolName)), measurementType(std::move(measurementType_)) {}
  PropertyDataPtr Clone() const override {
    return std::make_shared<ToolPropertyData>(key, measurementType);
  }

  // Opens the tool through the tool manager; an unknown name opens nothing.
  void OpenTool() const;

  std::string measurementType;
};

}  // namespace Quorvanta::UI::ResourceUI
