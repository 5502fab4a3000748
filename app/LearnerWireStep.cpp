// {"wire": "draw", "diagram": "<element label>", "from": "<component>-><terminal>",
// "to": "..."}: with the diagram in wire mode ("Edit Wires"), drags the pointer from one
// terminal marker to another through the event system, as an author draws a wire. The
// result names the diagram's wire records and the new wire; the step fails when no wire
// was made.
// {"wire": "click", "diagram": ..., "name": "<wire record name>"} presses the pointer on a
// square of that wire (a first click selects it, a second opens its menu); with "square":
// [x, y] instead, on that grid square (an empty one clears the selection).
// {"wire": "menu", "diagram": ..., "option": "Add Corner"} presses that row of the open menu.
// {"wire": "corner", "diagram": ..., "index": 0, "keys": ["right", "up", "return"]} presses
// the selected wire's corner handle, then each key in turn ("left", "right", "up", "down",
// "return", "delete", "backspace"). The results name the selected wire and its corners.
// With "expect", a step fails when its result differs; with "contains", when its result does
// not hold that text.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/LearnerScreenPress.h"
#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "diagrams/DiagramElementView.h"
#include "diagrams/DiagramTerminal.h"
#include "diagrams/DiagramWire.h"
#include "diagrams/WireDiagram.h"
#include "diagrams/WirePropertyData.h"
#include "diagrams/editing/DiagramCornerTarget.h"
#include "diagrams/editing/DiagramTerminalTarget.h"
#include "diagrams/editing/WireEditor.h"
#include "electrical/model/Locale.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/runtime/Time.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/controls/MaterialDropdown.h"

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

// The selected wire and its corners: "selected <name>, corners (x, y) ...", with the menu's
// rows while it is open.
std::string Selection(DiagramElementView& view) {
  const UI::ResourceUI::DiagramWire* wire = view.wireDiagram().editingWire;
  if (wire == nullptr || !wire->data) return "nothing selected";
  std::string text = "selected " + wire->data->name + ", corners";
  if (!wire->data->corners || wire->data->corners->empty()) text += " none";
  for (const engine::Vector2& c :
       wire->data->corners ? *wire->data->corners : std::vector<engine::Vector2>{})
    text += " (" + std::to_string(static_cast<int>(c.x)) + ", " +
            std::to_string(static_cast<int>(c.y)) + ")";
  if (view.wireMenu && view.wireMenu->isExpanded()) {
    text += ", menu:";
    for (const auto& row : view.wireMenu->m_ListItems)
      if (row.m_Text) text += " " + row.m_Text->text() + " |";
    text.pop_back();
    text.pop_back();
  }
  return text;
}

// The middle of grid square `square` of the diagram image on the screen.
engine::Vector3 SquareMiddle(DiagramElementView& view, engine::Vector2 square) {
  auto* rect = view.image ? view.image->rectTransform() : nullptr;
  if (rect == nullptr) return {};
  const auto corners = rect->GetWorldCorners();
  const auto& diagram = view.wireDiagram();
  const float w = static_cast<float>(std::max(1, diagram.gridWidth()));
  const float h = static_cast<float>(std::max(1, diagram.gridHeight()));
  const float u = (square.x + 0.5f) / w;
  const float v = (square.y + 0.5f) / h;
  return {corners[0].x + u * (corners[2].x - corners[0].x),
          corners[0].y + v * (corners[2].y - corners[0].y), 0.0f};
}

// The topmost object the pointer meets at `point`.
engine::SceneObject* TopHit(const engine::Vector3& point) {
  engine::EventSystem* made = nullptr;
  if (engine::EventSystem::current() == nullptr) made = engine::UIFactory::CreateEventSystem();
  engine::PointerEventData pointer;
  pointer.position = {point.x, point.y};
  std::vector<engine::RaycastResult> hits;
  engine::EventSystem::current()->RaycastAll(pointer, hits);
  if (made != nullptr) engine::Object::DestroyImmediate(made->sceneObject());
  return hits.empty() ? nullptr : hits.front().gameObject.get();
}

LearnerOutcome Click(DiagramElementView& view, const LearnerSteps::Json& step,
                     LearnerContext& context) {
  const auto& diagram = view.wireDiagram();
  engine::Vector2 square{-1, -1};
  const auto at = step.find("square");
  if (at != step.end() && at->is_array() && at->size() == 2 && (*at)[0].is_number() &&
      (*at)[1].is_number()) {
    square = {(*at)[0].get<float>(), (*at)[1].get<float>()};
  } else {
    // A square halfway along the wire: its ends lie under the terminal markers' targets.
    const std::string name = Text(step, "name");
    const auto width = static_cast<size_t>(std::max(1, diagram.gridWidth()));
    std::vector<size_t> squares;
    for (size_t n = 0; n < diagram.colors.size(); ++n) {
      const UI::ResourceUI::DiagramWire* owner = diagram.colors[n].setWire;
      if (owner && owner->data && owner->data->name == name) squares.push_back(n);
    }
    if (squares.empty()) return {false, "no drawn square of the wire " + name};
    // From the middle outwards, the first square where the pointer meets the diagram image
    // (not a terminal marker or an icon lying over the wire).
    std::stable_sort(squares.begin(), squares.end(), [&squares](size_t a, size_t b) {
      const auto mid = static_cast<long>(squares[squares.size() / 2]);
      return std::labs(static_cast<long>(a) - mid) < std::labs(static_cast<long>(b) - mid);
    });
    for (size_t n : squares) {
      const engine::Vector2 candidate{static_cast<float>(n % width), static_cast<float>(n / width)};
      if (TopHit(SquareMiddle(view, candidate)) == view.image->sceneObject()) {
        square = candidate;
        break;
      }
    }
    if (square.x < 0) return {false, "every square of the wire " + name + " is covered"};
  }
  const engine::Ref<DiagramElementView> held(&view);
  LearnerScreen::PressAt(SquareMiddle(view, square), context);
  if (!held) return {false, "the diagram went"};
  return {true, Selection(*held)};
}

LearnerOutcome Menu(DiagramElementView& view, const std::string& option, LearnerContext& context) {
  if (!view.wireMenu || !view.wireMenu->isExpanded()) return {false, "the wire menu is not open"};
  const engine::Ref<UI::MaterialDropdown> list(view.wireMenu.get());
  while (!context.stopped() && list &&
         engine::Time::unscaledTime() - list->m_TimeShown < list->m_IgnoreInputAfterShowTimer)
    context.Frames(1);
  if (!list) return {false, "the wire menu went"};
  engine::SceneObject* row = nullptr;
  for (const UI::DropdownListItem& item : list->m_ListItems)
    if (item.m_Text && item.m_Text->text() == option && item.m_RectTransform)
      row = item.m_RectTransform->sceneObject();
  if (row == nullptr) return {false, "the wire menu has no row " + option};
  const engine::Ref<DiagramElementView> held(&view);
  // The list fades out and its panel, which still takes the pointer, goes after it.
  const engine::Ref<engine::SceneObject> panel(
      list->m_DropdownPanel ? list->m_DropdownPanel->sceneObject() : nullptr);
  LearnerUi::Press(row);
  const double longest = engine::Time::timeAsDouble() + LearnerUi::kLongestWait;
  while (!context.stopped() && panel && engine::Time::timeAsDouble() < longest)
    context.Frames(1);
  context.Frames(LearnerUi::kSettleFrames);
  if (!held) return {false, "the diagram went"};
  return {true, Selection(*held)};
}

LearnerOutcome Corner(DiagramElementView& view, const LearnerSteps::Json& step,
                      LearnerContext& context) {
  using engine::KeyCode;
  const auto index = step.value("index", -1);
  const auto& targets = view.cornerTargets();
  if (index < 0 || static_cast<size_t>(index) >= targets.size() ||
      !targets[static_cast<size_t>(index)] ||
      !targets[static_cast<size_t>(index)]->sceneObject()->activeInHierarchy())
    return {false, "the selected wire shows no corner handle " + std::to_string(index)};
  const auto* rect =
      dynamic_cast<engine::RectTransform*>(targets[static_cast<size_t>(index)]->transform());
  const engine::Ref<DiagramElementView> held(&view);
  LearnerScreen::PressAt(LearnerScreen::Middle(*rect), context);
  if (!held) return {false, "the diagram went"};
  const std::vector<std::pair<std::string, KeyCode>> known = {
      {"left", KeyCode::LeftArrow},     {"right", KeyCode::RightArrow}, {"up", KeyCode::UpArrow},
      {"down", KeyCode::DownArrow},     {"return", KeyCode::Return},    {"delete", KeyCode::Delete},
      {"backspace", KeyCode::Backspace}};
  engine::InputState& input = engine::Input::state();
  for (const auto& key : step.value("keys", LearnerSteps::Json::array())) {
    const std::string name = key.is_string() ? key.get<std::string>() : std::string();
    const auto found = std::find_if(known.begin(), known.end(),
                                    [&name](const auto& entry) { return entry.first == name; });
    if (found == known.end()) return {false, "no key " + name};
    input.PressKey(found->second);
    context.Frames(1);
    input.ReleaseKey(found->second);
    context.Frames(1);
  }
  if (!held) return {false, "the diagram went"};
  return {true, Selection(*held)};
}

LearnerOutcome Wire(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                    LearnerContext& context) {
  const std::string action = argument.is_string() ? argument.get<std::string>() : "";
  const std::string label = Text(step, "diagram");
  DiagramElementView* view = LearnerUi::LabelledView<DiagramElementView>(label);
  if (view == nullptr) return {false, "no drawn diagram " + label};
  LearnerOutcome outcome{false, "\"draw\", \"click\", \"menu\" or \"corner\" expected"};
  if (!view->wireDiagram().editWires) return {false, "the diagram is not in wire mode"};
  if (action == "draw") outcome = Draw(*view, step, context);
  if (action == "click") outcome = Click(*view, step, context);
  if (action == "menu") outcome = Menu(*view, Text(step, "option"), context);
  if (action == "corner") outcome = Corner(*view, step, context);
  return LearnerUi::Checked(step, std::move(outcome));
}

const LearnerSteps::Registrar registered("wire", {true, &Wire, {}});

}  // namespace

}  // namespace Quorvanta::App
