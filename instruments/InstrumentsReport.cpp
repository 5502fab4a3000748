/*
 * Turns the tools known to the tool manager into an ordered JSON list, and prints such a list as
 * indented text. Gather walks the tools, asks Display for the text each one shows and adds a line
 * for each probe of a probe tool. WriteText works from the JSON alone, so it can print a list
 * without the live tools. Nothing is kept between calls: a report is read afresh from the tools,
 * their probes and the interaction manager.
 */
#include "instruments/InstrumentsReport.h"

#include <string>

#include "electrical/model/Locale.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Application.h"
#include "engine/ui/text/Text.h"
#include "instruments/CombustionAnalyzer.h"
#include "instruments/DifferentialThermometer.h"
#include "instruments/DigitalManifoldGauge.h"
#include "instruments/GasSniffer.h"
#include "instruments/Manometer.h"
#include "instruments/Megohmeter.h"
#include "instruments/Multimeter.h"
#include "instruments/Probe.h"
#include "instruments/ProbeTool.h"
#include "instruments/RefrigerantLeakDetector.h"
#include "instruments/ResnetManometer.h"
#include "instruments/ToolManager.h"
#include "interaction/ActionObject.h"
#include "interaction/InteractionManager.h"
#include "ui/controls/WorldSpaceText.h"

namespace Quorvanta::Instruments {

namespace {
// The switch has no default, so a compiler can warn when a state is added to the enum. A value
// outside the four cases gives an empty text, not null, because Gather builds a JSON string from
// the pointer.
const char* StateName(Probe::State state) {
  switch (state) {
    case Probe::State::OnTool:
      return "OnTool";
    case Probe::State::Probing:
      return "Probing";
    case Probe::State::Snapped:
      return "Snapped";
    case Probe::State::Attached:
      return "Attached";
  }
  return "";
}

// "left" or "right" when the probe sits within a centimetre of that dock of its tool.
const char* DockOf(const ProbeTool& tool, const Probe& probe) {
  const engine::Vector3 at = probe.transform()->position();
  // The left dock is tested first, so a probe in reach of both docks reports the left one. A tool
  // may lack either dock; that side is then skipped.
  if (tool.VRProbeDockLeft && (tool.VRProbeDockLeft->position() - at).magnitude() < 0.01f)
    return "left";
  if (tool.VRProbeDockRight && (tool.VRProbeDockRight->position() - at).magnitude() < 0.01f)
    return "right";
  // Null, unlike an empty text, tells Gather to leave the key out.
  return nullptr;
}

bool HeldByToolHand(const Probe* probe) {
  const InteractionSystem::InteractionDevice* device =
      InteractionSystem::InteractionManager::GetToolDevice();
  // Without a tool device the answer is false before Holding is called. The cast brings the probe
  // to the interface type, so that both sides of the comparison are pointers to the same base.
  return device != nullptr &&
         device->Holding() == static_cast<const InteractionSystem::IInteractable*>(probe);
}
}  // namespace

// Chooses the readout by dynamic type; the first match from the top wins. Manometer derives from
// ProbeTool, so its case has to stay above the general ProbeTool case, which would return the
// reading label instead of the display. A null tool fails each cast and ends in the empty text, as
// does a tool whose display is not set.
std::string InstrumentsReport::Display(const Tool* tool) {
  if (const auto* gauge = dynamic_cast<const Manometer*>(tool)) {
    // A house-pressure manometer shows its second panel as well.
    std::string text = gauge->display ? gauge->display->text : "";
    if (gauge->isResnet && gauge->infoDisplay) text += " | " + gauge->infoDisplay->text;
    return text;
  }
  if (const auto* gauges = dynamic_cast<const ResnetManometer*>(tool)) {
    // Every channel of the gauges on show, left first.
    std::string text;
    auto add = [&text](const engine::Ref<engine::SceneObject>& gauge,
                       const engine::Ref<WorldSpaceText>& display) {
      // A gauge that is missing or inactive drops its channels. The separator depends on the text
      // gathered so far, so with just the right gauge on show the result does not begin with a
      // bar.
      if (!gauge || !gauge->activeInHierarchy() || !display) return;
      text += (text.empty() ? "" : " | ") + display->text;
    };
    add(gauges->manometerLeft, gauges->displayLeftA);
    add(gauges->manometerLeft, gauges->displayLeftB);
    add(gauges->manometerRight, gauges->displayRightA);
    add(gauges->manometerRight, gauges->displayRightB);
    return text;
  }
  if (const auto* manifold = dynamic_cast<const DigitalManifoldGauge*>(tool)) {
    // Low side, then high side.
    std::string text = manifold->leftHandDisplay ? manifold->leftHandDisplay->text : "";
    // The separator is added even when the low side is empty: an empty low side and a high side of
    // 120 give " | 120", which still marks the value as the high one.
    if (manifold->rightHandDisplay) text += " | " + manifold->rightHandDisplay->text;
    return text;
  }
  if (const auto* analyzer = dynamic_cast<const CombustionAnalyzer*>(tool))
    return analyzer->display ? analyzer->display->text : "";
  if (const auto* sniffer = dynamic_cast<const GasSniffer*>(tool))
    return sniffer->indicatorObject ? sniffer->indicatorObject->CurrentStateName : "";
  if (const auto* thermometer = dynamic_cast<const DifferentialThermometer*>(tool))
    return thermometer->display ? thermometer->display->text : "";
  if (const auto* megohms = dynamic_cast<const Megohmeter*>(tool))
    return megohms->DisplayText() ? megohms->DisplayText()->text() : "";
  if (const auto* detector = dynamic_cast<const RefrigerantLeakDetector*>(tool)) {
    // The detector shows its finding only by its lights and sound: the report names it
    // while the detector is open with its sensor on a point.
    if (ToolManager::ActiveTool() != tool || !detector->IsProbesAttached()) return "";
    return detector->leaking() ? "leak" : "no leak";
  }
  if (const auto* meter = dynamic_cast<const Multimeter*>(tool))
    return meter->DisplayText ? meter->DisplayText->text() : "";
  if (const auto* probeTool = dynamic_cast<const ProbeTool*>(tool))
    return probeTool->readingText ? probeTool->readingText->text : "";
  return "";
}

// Builds one object per registered tool, skipping null entries. The JSON type keeps insertion
// order, so the order of the assignments below is the order of the keys in the output.
InstrumentsReport::Json InstrumentsReport::Gather() {
  Json list = Json::array();
  for (const engine::Ref<Tool>& ref : ToolManager::tools()) {
    const Tool* tool = ref.get();
    if (tool == nullptr) continue;
    Json entry;
    entry["tool"] = tool->toolName;
    entry["open"] = ToolManager::ActiveTool() == tool;
    const auto* probeTool = dynamic_cast<const ProbeTool*>(tool);
    // A tool that is not a probe tool still gets an empty mode here and an empty probe array
    // below, so each entry carries the same five keys.
    entry["mode"] = probeTool != nullptr ? ToString(probeTool->Measurement()) : "";
    entry["display"] = Display(tool);
    Json probes = Json::array();
    if (probeTool != nullptr) {
      for (const Probe* probe : probeTool->allProbes()) {
        if (probe == nullptr) continue;
        const Probe::MeasurementPoint* point = probe->currentMP();
        const auto node = probe->CurrentLocale();
        // A probe without a point, a point without an object and a probe without a node are each
        // written as an empty string, which WriteText then leaves out of its line.
        Json line = {{"name", probe->name()},
                     {"state", StateName(probe->state)},
                     {"point", point != nullptr && point->go ? point->go->name() : ""},
                     {"node", node ? node->name : ""}};
        // In VR: the dock a managed probe rests at, and whether the hand holds it.
        if (const char* dock = DockOf(*probeTool, *probe)) line["dock"] = dock;
        // Outside VR the key is absent, not false, so a reader can tell "not held" from "does not
        // apply".
        if (engine::Application::isVR()) line["held"] = HeldByToolHand(probe);
        probes.push_back(line);
      }
    }
    entry["probes"] = probes;
    list.push_back(entry);
  }
  return list;
}

// Prints nothing, not even the heading, for an empty list or a value that is no array. Fields are
// read with a default, so a missing key is accepted, but a key that holds another type makes the
// JSON library throw.
void InstrumentsReport::WriteText(const Json& instruments, std::ostream& out) {
  if (!instruments.is_array() || instruments.empty()) return;
  out << "Instruments:\n";
  for (const Json& tool : instruments) {
    out << "  " << tool.value("tool", "") << (tool.value("open", false) ? " open" : " closed");
    const std::string mode = tool.value("mode", "");
    if (!mode.empty()) out << " " << mode;
    const std::string display = tool.value("display", "");
    if (!display.empty()) out << " \"" << display << "\"";
    out << "\n";
    // value() returns a copy of the array, and the range-for keeps that temporary alive for the
    // whole loop.
    for (const Json& probe : tool.value("probes", Json::array())) {
      // With each part present a line reads: Red [Snapped] on Port (Low) at the left dock in hand.
      out << "    " << probe.value("name", "") << " [" << probe.value("state", "") << "]";
      const std::string point = probe.value("point", "");
      if (!point.empty()) out << " on " << point;
      const std::string node = probe.value("node", "");
      if (!node.empty()) out << " (" << node << ")";
      const std::string dock = probe.value("dock", "");
      if (!dock.empty()) out << " at the " << dock << " dock";
      if (probe.value("held", false)) out << " in hand";
      out << "\n";
    }
  }
}

}  // namespace Quorvanta::Instruments
