/*
 * Pairs a tool's name with an optional measurement type, reads and writes that type as JSON, and
 * takes the tool up or puts it away through the tool manager. OpenTool and CloseTool both compare
 * the key with the name of the tool in use before they act.
 */
#include "resource_ui/bar/ToolPropertyData.h"

#include "instruments/ProbeTool.h"
#include "instruments/ToolManager.h"
#include "navigation/Helpers.h"
#include "resource_ui/UIDataFormat.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
// The initialiser does the work: it registers the kind during static initialisation, with no
// explicit call.
const bool registered = [] {
  UIDataFormat::RegisterPropertyKind<ToolPropertyData>(
      "ToolPropertyData",
      [](PropertyData& entry, const engine::Json& object, std::string& error) {
        auto it = object.find("measurementType");
        // A missing or null type is accepted and leaves the field unchanged; any other value that
        // is not text fails with an error.
        if (it == object.end() || it->is_null()) return true;
        if (!it->is_string()) {
          error = "\"measurementType\" is not a text";
          return false;
        }
        static_cast<ToolPropertyData&>(entry).measurementType = it->get<std::string>();
        return true;
      },
      [](const PropertyData& entry, engine::Json& object) {
        object["measurementType"] = static_cast<const ToolPropertyData&>(entry).measurementType;
      });
  return true;
}();
}  // namespace

PropertyDataPtr ToolPropertyData::Clone() const {
  return std::make_shared<ToolPropertyData>(key, measurementType);
}

void ToolPropertyData::OpenTool() const {
  using Instruments::ToolManager;
  const Instruments::Tool* active = ToolManager::ActiveTool();
  if (active == nullptr || active->toolName != key) {
    if (VR::Helpers::isVR()) {
      // The tool belt takes the tool up in VR; until it exists the manager activates it.
      if (Instruments::Tool* tool = ToolManager::GetToolByName(key))
        ToolManager::ActivateTool(tool);
    } else {
      ToolManager::OpenTool(key);
    }
  }
  // Asked for again, since the steps above may have changed the tool in use. With no tool, or one
  // that is not a probe, the cast gives null and the rest is skipped.
  auto* probe = dynamic_cast<Instruments::ProbeTool*>(ToolManager::ActiveTool());
  if (probe == nullptr) return;
  if (!measurementType.empty()) probe->SetMeasurementType(measurementType);
  probe->FixedSetting();
}

void ToolPropertyData::CloseTool() const {
  const Instruments::Tool* active = Instruments::ToolManager::ActiveTool();
  if (active != nullptr && active->toolName == key) Instruments::ToolManager::CloseActiveTool();
}

}  // namespace Quorvanta::UI::ResourceUI
