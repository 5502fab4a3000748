#include "resource_ui/bar/ToolChoice.h"

#include "instruments/ToolManager.h"
#include "navigation/Helpers.h"

namespace Quorvanta::UI::ResourceUI {

void ChooseTool(const std::string& name, Instruments::Tool* tool) {
  using Instruments::ToolManager;
  if (!VR::Helpers::isVR()) {
    ToolManager::OpenTool(name);
    return;
  }
  Instruments::Tool* active = ToolManager::ActiveTool();
  ToolManager::CloseActiveTool();
  // The tool belt's own selection takes the tool up in VR; until it exists the tool
  // manager activates it directly.
  if (tool != nullptr && tool != active) ToolManager::ActivateTool(tool);
}

}  // namespace Quorvanta::UI::ResourceUI
