#pragma once

#include <string>

#include "resource_ui/PropertyData.h"

namespace Quorvanta::UI::ResourceUI {

// Names a tool (the key) and the measurement type it is taken up in; cards, tour steps and
// window elements carry it to take that tool up when they become active.
class ToolPropertyData : public PropertyData {
 public:
  ToolPropertyData() = default;
  ToolPropertyData(std::string toolName, std::string measurementType_)
      : PropertyData(std::move(toolName)), measurementType(std::move(measurementType_)) {}
  PropertyDataPtr Clone() const override;

  // A measurement type's name such as "Voltage", or empty.
  std::string measurementType;

  // Takes the tool up unless it is already in use (reopening would put it away); then a
  // probe tool in use gets the measurement type, when one is named, and is fixed.
  void OpenTool() const;
  // Puts the tool away when it is the one in use.
  void CloseTool() const;
};

}  // namespace Quorvanta::UI::ResourceUI
