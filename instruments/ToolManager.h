#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "instruments/Tool.h"

namespace Quorvanta {

// The registry of the loaded scenario's tools and the one open tool. Static; each engine
// world starts it afresh.
class ToolManager {
 public:
  ToolManager() = delete;

  // The open tool, or null (also once it was destroyed).
  static Tool* ActiveTool();
  static void ActiveTool(Tool* tool);
  // Every registered tool, in registration order.
  static std::vector<engine::Ref<Tool>>& tools();

  // When a tool is open: disables it, clears ActiveTool and raises the application event
  // "Measurement Change". Otherwise nothing, and no event.
  static void CloseActiveTool();
  // Clears ActiveTool and starts a new, empty registry (the scenario is left).
  static void Reset();
};

}  // namespace Quorvanta
