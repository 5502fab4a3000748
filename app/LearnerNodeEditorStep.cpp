// {"node_editor": "open"}: in admin edit mode, clicks the editor bar's "EMS Editor" button;
// "close" clicks the editor's close button. With the editor shown:
// {"node_editor": "click", "node": "<node name, name/kind of a dot, or index path>"}: the
// pointer enters the drawn node and clicks it; the result names the panel it opened.
// {"node_editor": "drag", "node": "<node>" or "background", "by": [x, y]}: a drag by that
// many canvas units; the result is the node's place.
// {"node_editor": "type", "text": "..."}: types into the panel's field and ends the edit with
// Return. {"node_editor": "press", "button": "Add Property"}: clicks a panel button.
// {"node_editor": "choose", "list": "Name" or "Type", "option": "..."}: clicks a property's
// dropdown open and clicks the row with that text. With "expect" the step fails when its
// result differs; with "contains", when the result lacks that text.
#include <cstdio>
#include <string>

#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "diagrams/authoring/EMSEditorCanvas.h"
#include "diagrams/authoring/EMSOptionsPanel.h"
#include "diagrams/authoring/EMSPanelCanvas.h"
#include "diagrams/authoring/EMSWebEditor.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Time.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/SimulationUIEditorBar.h"
#include "resource_ui/SimulationUIEditorBarView.h"
#include "ui/controls/MaterialDropdown.h"
#include "ui/controls/QuorvantaButton.h"

namespace Quorvanta::App {

namespace {

using Electrical::EMSEditorCanvas;

std::string Text(const LearnerSteps::Json& step, const char* key) {
  const auto found = step.find(key);
  return found != step.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// What the canvas shows: nodes and dots drawn, and the open panel with its field.
std::string Describe(const EMSEditorCanvas& canvas) {
  std::string text = std::to_string(canvas.drawn().size()) + " nodes and dots";
  Electrical::EMSPanelCanvas* panel = canvas.panel();
  if (panel && panel->sceneObject()->activeInHierarchy() && panel->title) {
    text += ", panel " + panel->title->text();
    if (panel->field && panel->field->sceneObject()->activeInHierarchy())
      text += " \"" + panel->field->text() + "\"";
    for (const char* name : {"Name", "Type"}) {
      const UI::MaterialDropdown* list = panel->ShownList(name);
      if (list && list->m_ButtonTextContent)
        text += std::string(", ") + name + " " + list->m_ButtonTextContent->text();
    }
  }
  return text;
}

LearnerOutcome Open(LearnerContext& context) {
  if (EMSEditorCanvas* shown = EMSEditorCanvas::Shown()) return {true, Describe(*shown)};
  UI::QuorvantaButton* button = nullptr;
  if (const UI::SimulationUIEditorBarView* bar = UI::SimulationUIEditorBar::view()) {
    for (size_t i = 0; i < bar->buttons.size() && i < bar->buttonTexts.size(); ++i) {
      if (bar->buttonTexts[i] == "EMS Editor") button = bar->buttons[i].get();
    }
  }
  if (button == nullptr) return {false, "no \"EMS Editor\" on the editor bar (is edit mode on?)"};
  LearnerUi::Press(button->sceneObject());
  context.Frames(LearnerUi::kSettleFrames);
  EMSEditorCanvas* canvas = EMSEditorCanvas::Shown();
  if (canvas == nullptr) return {false, "the editor did not open"};
  return {true, Describe(*canvas)};
}

LearnerOutcome Click(EMSEditorCanvas& canvas, const std::string& node, LearnerContext& context) {
  engine::SceneObject* object = canvas.Find(node);
  if (object == nullptr) return {false, "no drawn node or dot named " + node};
  engine::PointerEventData pointer;
  engine::ExecuteEvents::Execute(object, pointer, engine::ExecuteEvents::pointerEnterHandler);
  engine::ExecuteEvents::Execute(object, pointer, engine::ExecuteEvents::pointerClickHandler);
  context.Frames(LearnerUi::kSettleFrames);
  EMSEditorCanvas* again = EMSEditorCanvas::Shown();
  return again ? LearnerOutcome{true, Describe(*again)} : LearnerOutcome{false, "the editor went"};
}

LearnerOutcome Drag(EMSEditorCanvas& canvas, const std::string& node, const LearnerSteps::Json& by,
                    LearnerContext& context) {
  if (!by.is_array() || by.size() != 2 || !by[0].is_number() || !by[1].is_number())
    return {false, "\"by\" must be [x, y]"};
  engine::SceneObject* object = node == "background" ? canvas.background() : canvas.Find(node);
  if (object == nullptr) return {false, "no drawn node named " + node};
  engine::PointerEventData pointer;
  pointer.delta = engine::Vector2(by[0].get<float>(), by[1].get<float>());
  engine::ExecuteEvents::Execute(object, pointer, engine::ExecuteEvents::beginDragHandler);
  engine::ExecuteEvents::Execute(object, pointer, engine::ExecuteEvents::dragHandler);
  engine::ExecuteEvents::Execute(object, pointer, engine::ExecuteEvents::endDragHandler);
  // The release of a drag is a click that selects nothing.
  engine::ExecuteEvents::Execute(object, pointer, engine::ExecuteEvents::pointerClickHandler);
  context.Frames(LearnerUi::kSettleFrames);
  EMSEditorCanvas* again = EMSEditorCanvas::Shown();
  if (again == nullptr) return {false, "the editor went"};
  engine::SceneObject* moved = node == "background" ? again->Find("0") : again->Find(node);
  auto* rect = moved ? dynamic_cast<engine::RectTransform*>(moved->transform()) : nullptr;
  if (rect == nullptr) return {true, Describe(*again)};
  char place[64];
  std::snprintf(place, sizeof place, "at (%.1f, %.1f)", rect->anchoredPosition().x,
                rect->anchoredPosition().y);
  return {true, std::string(place) + ", " + Describe(*again)};
}

LearnerOutcome Type(EMSEditorCanvas& canvas, const std::string& text, LearnerContext& context) {
  Electrical::EMSPanelCanvas* panel = canvas.panel();
  engine::InputField* field = panel ? panel->field.get() : nullptr;
  if (field == nullptr || !field->sceneObject()->activeInHierarchy())
    return {false, "the panel shows no field"};
  if (!field->interactable()) return {false, "the field takes no input"};
  LearnerUi::TypeAndReturn(*field, text, true);
  context.Frames(LearnerUi::kSettleFrames);
  EMSEditorCanvas* again = EMSEditorCanvas::Shown();
  return again ? LearnerOutcome{true, Describe(*again)} : LearnerOutcome{false, "the editor went"};
}

LearnerOutcome PressButton(EMSEditorCanvas& canvas, const std::string& text,
                           LearnerContext& context) {
  engine::Button* button = canvas.panel() ? canvas.panel()->ShownButton(text) : nullptr;
  if (button == nullptr) return {false, "the panel shows no button " + text};
  LearnerUi::Press(button->sceneObject());
  context.Frames(LearnerUi::kSettleFrames);
  EMSEditorCanvas* again = EMSEditorCanvas::Shown();
  return again ? LearnerOutcome{true, Describe(*again)} : LearnerOutcome{false, "the editor went"};
}

LearnerOutcome Choose(EMSEditorCanvas& canvas, const std::string& name, const std::string& option,
                      LearnerContext& context) {
  UI::MaterialDropdown* shown = canvas.panel() ? canvas.panel()->ShownList(name) : nullptr;
  if (shown == nullptr) return {false, "the panel shows no dropdown " + name};
  const engine::Ref<UI::MaterialDropdown> list(shown);
  LearnerUi::Press(list->sceneObject());
  context.Frames(LearnerUi::kSettleFrames);
  if (!list || !list->isExpanded()) return {false, "the dropdown " + name + " did not open"};
  // The list takes no input until its show delay has passed.
  while (!context.stopped() && list &&
         engine::Time::unscaledTime() - list->m_TimeShown < list->m_IgnoreInputAfterShowTimer)
    context.Frames(1);
  if (!list) return {false, "the dropdown went"};
  engine::SceneObject* row = nullptr;
  for (const UI::DropdownListItem& item : list->m_ListItems) {
    if (item.m_Text && item.m_Text->text() == option && item.m_RectTransform)
      row = item.m_RectTransform->sceneObject();
  }
  if (row == nullptr) return {false, "the dropdown " + name + " has no row " + option};
  LearnerUi::Press(row);
  context.Frames(LearnerUi::kSettleFrames);
  EMSEditorCanvas* again = EMSEditorCanvas::Shown();
  return again ? LearnerOutcome{true, Describe(*again)} : LearnerOutcome{false, "the editor went"};
}

LearnerOutcome Act(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                   LearnerContext& context) {
  const std::string action = argument.is_string() ? argument.get<std::string>() : "";
  if (action == "open") return Open(context);
  EMSEditorCanvas* canvas = EMSEditorCanvas::Shown();
  if (canvas == nullptr) return {false, "the node editor is not open"};
  if (action == "close") {
    if (canvas->closeButton() == nullptr) return {false, "the editor has no close button"};
    LearnerUi::Press(canvas->closeButton());
    context.Frames(LearnerUi::kSettleFrames);
    return EMSEditorCanvas::Shown() ? LearnerOutcome{false, "still open"}
                                    : LearnerOutcome{true, "closed"};
  }
  if (action == "click") return Click(*canvas, Text(step, "node"), context);
  if (action == "drag")
    return Drag(*canvas, Text(step, "node"), step.value("by", LearnerSteps::Json()), context);
  if (action == "type") return Type(*canvas, Text(step, "text"), context);
  if (action == "press") return PressButton(*canvas, Text(step, "button"), context);
  if (action == "choose") return Choose(*canvas, Text(step, "list"), Text(step, "option"), context);
  return {false,
          "\"open\", \"close\", \"click\", \"drag\", \"type\", \"press\" or \"choose\" expected"};
}

// "expect" and "contains" check the result of every action.
LearnerOutcome NodeEditor(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                          LearnerContext& context) {
  return LearnerUi::Checked(step, Act(argument, step, context));
}

const LearnerSteps::Registrar nodeEditor("node_editor", {false, &NodeEditor, {}});

}  // namespace

}  // namespace Quorvanta::App
