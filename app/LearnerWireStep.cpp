// {"wire": "draw", "diagram": "<element label>", "from": "<component>-><terminal>",
// "to": "..."}: with the diagram in wire mode ("Edit Wires"), drags the pointer from one
// terminal marker to another through the event system, as an author draws a wire. The
// result names the diagram's wire records and the new wire; the step fails when no wire
// was made. With "expect", it fails when the result differs.
#include <string>

#include "app/LearnerScreenPress.h"
#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "diagrams/DiagramElementView.h"
#include "diagrams/DiagramTerminal.h"
#include "diagrams/WirePropertyData.h"
#include "diagrams/editing/DiagramTerminalTarget.h"
#include "electrical/model/Locale.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/rect/RectTransform.h"

namespace Quorvanta::App {

namespace {

using UI::ResourceUI::DiagramElementView;
using UI::ResourceUI::DiagramTerminal;
using UI::ResourceUI::WirePropertyData;

std::string Text(const LearnerSteps::Json& step, const char* key) {
  const auto found = step.find(key);
  return found != step.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string EndName(const DiagramTerminal& marker) {
  const auto component = marker.parent.lock();
  return component ? component->name + "->" + marker.name : marker.name;
}

// The shown target of the marker with that end name.
engine::RectTransform* Target(const DiagramElementView& view, const std::string& end) {
  for (const auto& [marker, target] : view.terminalTargets()) {
    if (marker == nullptr || !target || EndName(*marker) != end) continue;
    if (!target->sceneObject()->activeInHierarchy()) return nullptr;
    return dynamic_cast<engine::RectTransform*>(target->transform());
  }
  return nullptr;
}

std::vector<std::string> WireNames(DiagramElementView& view) {
  std::vector<std::string> names;
  if (!view.data) return names;
  for (const auto& entry : view.data->propertyData) {
    if (auto wire = std::dynamic_pointer_cast<WirePropertyData>(entry)) names.push_back(wire->name);
  }
  return names;
}

LearnerOutcome Draw(DiagramElementView& view, const LearnerSteps::Json& step,
                    LearnerContext& context) {
  if (!view.wireDiagram().editWires) return {false, "the diagram is not in wire mode"};
  const std::string from = Text(step, "from");
  const std::string to = Text(step, "to");
  engine::RectTransform* start = Target(view, from);
  engine::RectTransform* end = Target(view, to);
  if (start == nullptr || end == nullptr) {
    std::string known;
    for (const auto& [marker, target] : view.terminalTargets())
      if (marker) known += (known.empty() ? "" : ", ") + EndName(*marker);
    return {false, "no shown terminal " + (start ? to : from) + " (terminals: " + known + ")"};
  }
  const size_t before = WireNames(view).size();
  const engine::Ref<DiagramElementView> held(&view);
  LearnerScreen::DragAt(LearnerScreen::Middle(*start), LearnerScreen::Middle(*end), context);
  if (!held) return {false, "the diagram went"};
  const std::vector<std::string> names = WireNames(*held);
  if (names.size() <= before) return {false, "no wire was made"};
  return {true, std::to_string(names.size()) + " wires, new: " + names.back()};
}

LearnerOutcome Wire(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                    LearnerContext& context) {
  const std::string action = argument.is_string() ? argument.get<std::string>() : "";
  const std::string label = Text(step, "diagram");
  DiagramElementView* view = LearnerUi::LabelledView<DiagramElementView>(label);
  if (view == nullptr) return {false, "no drawn diagram " + label};
  LearnerOutcome outcome{false, "\"draw\" expected"};
  if (action == "draw") outcome = Draw(*view, step, context);
  const std::string expect = Text(step, "expect");
  if (outcome.ok && !expect.empty() && outcome.result != expect)
    return {false, outcome.result + " (expected " + expect + ")"};
  return outcome;
}

const LearnerSteps::Registrar registered("wire", {true, &Wire, {}});

}  // namespace

}  // namespace Quorvanta::App
