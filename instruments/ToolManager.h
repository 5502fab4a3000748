#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "instruments/Tool.h"

namespace Quorvanta::Instruments {

// The registry of the loaded scenario's tools and the one open tool. Static; each engine
// world starts it afresh. Menus, cards, tours and the learner open and close tools only
// through OpenTool and CloseActiveTool.
class ToolManager {
 public:
  ToolManager() = delete;

  // The open tool, or null (also once it was destroyed).
  static Tool* ActiveTool();
  static void ActiveTool(Tool* tool);
  // Every registered tool, in registration order.
  static std::vector<engine::Ref<Tool>>& tools();

  // Adds the tool unless it is registered already.
  static void RegisterTool(Tool* tool);
  // The first registered tool of exactly that name, or null.
  static Tool* GetToolByName(const std::string& name);
  // Toggles the named tool. An unknown name disables the open tool but keeps it as
  // ActiveTool.
  static void OpenTool(const std::string& name);
  // Closes the open tool first; opens `tool` unless it was the open one (then nothing is
  // open). "ToolActive" is raised when a tool is open afterwards; a listener that throws
  // does not stop the switch.
  static void ActivateTool(Tool* tool);
  // When a tool is open: disables it, clears ActiveTool and raises the application event
  // "Measurement Change". Otherwise nothing, and no event.
  static void CloseActiveTool();
  // Clears ActiveTool and starts a new, empty registry (the scenario is left).
  static void Reset();
};

}  // namespace Quorvanta::Instruments

namespace Quorvanta {
using Instruments::ToolManager;
}
