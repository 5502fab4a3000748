/*
 * Passes a tool choice on by name to the tool manager, or in VR by pointer to the tool menus.
 */
#include "resource_ui/bar/ToolChoice.h"

#include "engine/runtime/Application.h"
#include "instruments/Tool.h"
#include "instruments/ToolManager.h"
#include "instruments/vr/VrToolUi.h"

namespace Quorvanta::UI::ResourceUI {

void ChooseTool(const std::string& name, Instruments::Tool* tool) {
  using Instruments::ToolManager;
  if (!engine::Application::isVR()) {
    ToolManager::OpenTool(name);
    return;
  }
  Instruments::Tool* active = ToolManager::ActiveTool();
  // Compared before anything is closed, so choosing the tool in use puts it away without reopening
  // it.
  if (tool != nullptr && tool == active) {
    ToolManager::CloseActiveTool();
    return;
  }
  if (active != nullptr) ToolManager::CloseActiveTool();
  if (tool != nullptr) VR::VrToolUi::SelectTool(tool);
}

}  // namespace Quorvanta::UI::ResourceUI
