// The instrument steps of a scripted learner:
//   {"open_tool": name}   opens the tool as the toolbox menu does (ToolManager::OpenTool);
//   {"close_tool": name}  closes it when it is the open tool;
//   {"drag_probe": {"tool", "probe", "to"}}  puts the named probe of the tool on the
//                         measurement point at the object path "to";
//   {"read": name, "expect": text}  the tool's display text once the frame has run; not
//                         ok when the tool is not open, when a probe of the tool's mode is
//                         not on a measurement point, or when the text differs from "expect".
// "expect" and "contains" check the other three steps' results too.
#include <algorithm>
#include <string>

#include "app/LearnerPointer.h"
#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "electrical/model/Locale.h"
#include "engine/core/SceneObject.h"
#include "instruments/InstrumentsReport.h"
#include "instruments/MeasurementAction.h"
#include "instruments/Probe.h"
#include "instruments/ProbeTool.h"
#include "instruments/ToolManager.h"
#include "interaction/InteractionManager.h"

namespace Quorvanta::App {

namespace {

using Instruments::ToolManager;

// Frames after an action in which the circuit re-solves and the display refreshes.
constexpr int kSettleFrames = 3;

std::string Text(const LearnerSteps::Json& value, const char* key = nullptr) {
  const LearnerSteps::Json& v = key == nullptr ? value : value.value(key, LearnerSteps::Json());
  return v.is_string() ? v.get<std::string>() : std::string();
}

LearnerOutcome OpenTool(const LearnerSteps::Json& argument, const LearnerSteps::Json&,
                        LearnerContext& context) {
  const std::string name = Text(argument);
  if (ToolManager::GetToolByName(name) == nullptr) return {false, "no tool named " + name};
  if (ToolManager::ActiveTool() != nullptr && ToolManager::ActiveTool()->toolName == name)
    return {true, "already open"};
  ToolManager::OpenTool(name);
  context.Frames(kSettleFrames);
  if (ToolManager::ActiveTool() == nullptr) return {false, "closed"};
  // In VR a tool may put its probe straight into the hand.
  std::string result = "open";
  if (const auto* tool = dynamic_cast<const Instruments::ProbeTool*>(ToolManager::ActiveTool())) {
    const InteractionSystem::InteractionDevice* hand =
        InteractionSystem::InteractionManager::GetToolDevice();
    for (const Instruments::Probe* probe : tool->allProbes()) {
      if (probe != nullptr && hand != nullptr &&
          hand->Holding() == static_cast<const InteractionSystem::IInteractable*>(probe))
        result += ", " + probe->name() + " in hand";
    }
  }
  return {true, result};
}

LearnerOutcome CloseTool(const LearnerSteps::Json& argument, const LearnerSteps::Json&,
                         LearnerContext& context) {
  const std::string name = Text(argument);
  const Instruments::Tool* open = ToolManager::ActiveTool();
  if (open == nullptr || open->toolName != name) return {false, name + " is not open"};
  ToolManager::CloseActiveTool();
  context.Frames(kSettleFrames);
  return {true, "closed"};
}

LearnerOutcome DragProbe(const LearnerSteps::Json& argument, const LearnerSteps::Json&,
                         LearnerContext& context) {
  if (!argument.is_object()) return {false, "the drag names no tool, probe and point"};
  auto* tool =
      dynamic_cast<Instruments::ProbeTool*>(ToolManager::GetToolByName(Text(argument, "tool")));
  if (tool == nullptr) return {false, "no probe tool named " + Text(argument, "tool")};
  if (ToolManager::ActiveTool() != tool) return {false, tool->toolName + " is not open"};
  Instruments::Probe* probe = nullptr;
  for (Instruments::Probe* candidate : tool->allProbes()) {
    if (candidate != nullptr && candidate->name() == Text(argument, "probe")) probe = candidate;
  }
  if (probe == nullptr) return {false, "no probe named " + Text(argument, "probe")};
  engine::SceneObject* target = LearnerPointer::FindObject(Text(argument, "to"));
  if (target == nullptr) return {false, "no object at " + Text(argument, "to")};
  auto* point = target->GetComponent<Instruments::MeasurementAction>();
  if (point == nullptr) return {false, "no measurement point at " + Text(argument, "to")};
  // A dragged probe is offered only the points registered under its type.
  if (point->DeviceSnapFilter() != Instruments::ToString(probe->measurementType))
    return {false, "the point does not take a " + Instruments::ToString(probe->measurementType) +
                       " probe"};
  probe->AttachToObject(target, false);
  context.Frames(kSettleFrames);
  const auto node = probe->CurrentLocale();
  return {probe->isAttached(), "on " + target->name() + (node ? " (" + node->name + ")" : "")};
}

// The first probe the tool's current mode reads through that is not on a measurement point.
const Instruments::Probe* UnseatedProbe(const Instruments::Tool* tool) {
  const auto* probes = dynamic_cast<const Instruments::ProbeTool*>(tool);
  if (probes == nullptr) return nullptr;
  const Instruments::MeasurementType mode = probes->Measurement();
  for (const Instruments::Probe* probe : probes->allProbes()) {
    if (probe == nullptr) continue;
    const auto& allowed = probe->allowedMeasurementTypes;
    if (std::find(allowed.begin(), allowed.end(), mode) == allowed.end()) continue;
    if (!probe->isAttached()) return probe;
  }
  return nullptr;
}

LearnerOutcome Read(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                    LearnerContext& context) {
  const Instruments::Tool* tool = ToolManager::GetToolByName(Text(argument));
  if (tool == nullptr) return {false, "no tool named " + Text(argument)};
  context.Frames(kSettleFrames);
  const std::string shown = Instruments::InstrumentsReport::Display(tool);
  if (ToolManager::ActiveTool() != tool)
    return {false, shown + ", " + tool->toolName + " is not open"};
  if (const Instruments::Probe* loose = UnseatedProbe(tool))
    return {false, shown + ", the " + loose->name() + " is not on a measurement point"};
  const std::string expected = Text(step, "expect");
  if (step.contains("expect") && shown != expected)
    return {false, shown + ", expected " + expected};
  return {true, shown};
}

LearnerSteps::Json DragTarget(const LearnerSteps::Json& argument) {
  if (!argument.is_object()) return argument;
  return Text(argument, "tool") + " " + Text(argument, "probe") + " -> " + Text(argument, "to");
}

const LearnerSteps::Registrar openTool("open_tool",
                                       {false, &LearnerUi::CheckedStep<&OpenTool>, {}});
const LearnerSteps::Registrar closeTool("close_tool",
                                        {false, &LearnerUi::CheckedStep<&CloseTool>, {}});
const LearnerSteps::Registrar dragProbe("drag_probe",
                                        {false, &LearnerUi::CheckedStep<&DragProbe>, &DragTarget});
const LearnerSteps::Registrar read("read", {false, &Read, {}});

}  // namespace

}  // namespace Quorvanta::App
