#include "instruments/ToolManager.h"

#include "core/EventManager.h"
#include "engine/runtime/PerWorld.h"

namespace Quorvanta {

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

void ToolManager::CloseActiveTool() {
  Tool* open = ActiveTool();
  if (open == nullptr) return;
  // In VR the tool's panel on the tool belt is reset first, once the tool belt exists.
  open->ToolDisable();
  state->activeTool.reset();
  EventManager::Instance()->TriggerEvent("Measurement Change");
}

void ToolManager::Reset() {
  state->activeTool.reset();
  state->tools = {};
}

}  // namespace Quorvanta
