/*
 * Opens and closes the tool named by `key`, by way of the tool manager or, in VR, the VR tool
 * menu, and then sets up a probe tool.
 */
#include "resource_ui/elements/ToolPropertyData.h"

#include "engine/runtime/Application.h"
#include "instruments/ProbeTool.h"
#include "instruments/ToolManager.h"
#include "instruments/vr/VrToolUi.h"

namespace Quorvanta::UI::ResourceUI {

void ToolPropertyData::OpenTool() const {
  using Instruments::ToolManager;
  const Instruments::Tool* active = ToolManager::ActiveTool();
  // A tool that is already active is not opened again; only the probe setup below runs.
  if (active == nullptr || active->toolName != key) {
    if (engine::Application::isVR()) {
      if (Instruments::Tool* tool = ToolManager::GetToolByName(key)) VR::VrToolUi::SelectTool(tool);
    } else {
      ToolManager::OpenTool(key);
    }
  }
  // Asked anew, because the branch above may have changed the active tool.
  auto* probe = dynamic_cast<Instruments::ProbeTool*>(ToolManager::ActiveTool());
  if (probe == nullptr) return;
  if (!measurementType.empty()) probe->SetMeasurementType(measurementType);
  probe->FixedSetting();
}

void ToolPropertyData::CloseTool() const {
  const Instruments::Tool* active = Instruments::ToolManager::ActiveTool();
  // Another tool that has become active in the meantime stays open.
  if (active != nullptr && active->toolName == key) Instruments::ToolManager::CloseActiveTool();
}

}  // namespace Quorvanta::UI::ResourceUI
