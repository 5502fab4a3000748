/*
 * Holds the registered tools and the single open tool in a State per engine world, so the static
 * functions share no data between worlds. OpenTool finds a tool by name and hands it to
 * ActivateTool, which switches or toggles, while CloseActiveTool ends with no tool open.
 */
#include "instruments/ToolManager.h"

#include <algorithm>
#include <exception>

#include "core/EventManager.h"
#include "engine/core/Log.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/PerWorld.h"
#include "instruments/vr/VrToolUi.h"

namespace Quorvanta::Instruments {

namespace {
struct State {
  engine::Ref<Tool> activeTool;
  std::vector<engine::Ref<Tool>> tools;
};
engine::PerWorld<State> state;
}  // namespace

Tool* ToolManager::ActiveTool() {
  return state->activeTool.get();
}

void ToolManager::ActiveTool(Tool* tool) {
  state->activeTool = tool;
}

std::vector<engine::Ref<Tool>>& ToolManager::tools() {
  return state->tools;
}

void ToolManager::RegisterTool(Tool* tool) {
  if (tool == nullptr) return;
  auto& list = state->tools;
  if (std::any_of(list.begin(), list.end(), [tool](const auto& t) { return t.get() == tool; }))
    return;
  list.emplace_back(tool);
}

Tool* ToolManager::GetToolByName(const std::string& name) {
  for (const engine::Ref<Tool>& tool : state->tools) {
    if (tool && tool->toolName == name) return tool.get();
  }
  return nullptr;
}

void ToolManager::OpenTool(const std::string& name) {
  if (Tool* tool = GetToolByName(name)) {
    ActivateTool(tool);
    return;
  }
  if (Tool* open = ActiveTool()) open->ToolDisable();
}

void ToolManager::ActivateTool(Tool* tool) {
  Tool* open = ActiveTool();
  // Runs before activeTool changes, because ToolDisable acts only for the tool that is still
  // active.
  if (open != nullptr) open->ToolDisable();
  if (open == nullptr || open != tool) {
    // Set before ToolEnable, so code run from there already finds the new tool as ActiveTool. With
    // A open, activating B disables A and enables B, while activating A just disables it.
    state->activeTool = tool;
    if (tool != nullptr) tool->ToolEnable();
  } else {
    state->activeTool.reset();
  }
  if (ActiveTool() == nullptr) return;
  try {
    EventManager::Instance()->TriggerEvent("ToolActive");
  } catch (const std::exception& error) {
    engine::Log::Warning(std::string("A ToolActive listener failed: ") + error.what());
  } catch (...) {
    engine::Log::Warning("A ToolActive listener failed");
  }
}

void ToolManager::CloseActiveTool() {
  Tool* open = ActiveTool();
  if (open == nullptr) return;
  if (engine::Application::isVR()) VR::VrToolUi::ResetTool(open);
  open->ToolDisable();
  state->activeTool.reset();
  EventManager::Instance()->TriggerEvent("Measurement Change");
}

void ToolManager::Reset() {
  state->activeTool.reset();
  state->tools = {};
}

}  // namespace Quorvanta::Instruments
