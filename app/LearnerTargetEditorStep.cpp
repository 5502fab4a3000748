// {"target_editor": "open"}: in admin edit mode, clicks the editor bar's "Edit Inspection
// Targets" button and waits for the stored targets to load; "close" clicks it again.
// {"target_editor": "press", "button": "Left"}: clicks a button of the editor's window
// ("Create", "Up", "Down", "Left", "Right", "Reset", and with a target selected "Update",
// "Preview", "Delete", "Close"). {"target_editor": "rename", "name": "..."} types a new name
// for the selected target into its name field and presses Return. The result names the targets, the
// selection and the way the view faces; with "expect", the step fails when the result differs.
#include <cmath>
#include <cstdio>
#include <string>

#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Find.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "navigation/inspection/InspectionTarget.h"
#include "resource_ui/SimulationUIEditorBar.h"
#include "resource_ui/SimulationUIEditorBarView.h"
#include "resource_ui/targets/InspectorTargetEditCamera.h"
#include "resource_ui/targets/InspectorTargetEditWindow.h"
#include "ui/controls/MaterialInputField.h"
#include "ui/controls/QuorvantaButton.h"

namespace Quorvanta::App {

namespace {

using ViewHandling::InspectorTargetEditCamera;
using ViewHandling::InspectorTargetEditWindow;

constexpr const char* kBarButton = "Edit Inspection Targets";

InspectorTargetEditCamera* Editor() {
  for (InspectorTargetEditCamera* editor : engine::FindObjectsOfType<InspectorTargetEditCamera>())
    return editor;
  return nullptr;
}

// A rounded axis value, without "-0".
std::string Axis(float value) {
  char text[16];
  const float rounded = std::round(value * 100.0f) / 100.0f;
  std::snprintf(text, sizeof text, "%.2f", rounded == 0.0f ? 0.0f : rounded);
  return text;
}

// The open editor: its targets, the selected one and where the working view faces.
std::string Describe(const InspectorTargetEditCamera& editor) {
  std::string text = editor.active ? "open, targets:" : "closed, targets:";
  std::string names;
  for (const auto& target : editor.inspectionTargets) {
    if (target) names += (names.empty() ? " " : ", ") + target->LocationName;
  }
  text += names.empty() ? " none" : names;
  if (!editor.active) return text;
  if (editor.currentSelection) text += "; selected " + editor.currentSelection->LocationName;
  if (const engine::SceneObject* working = editor.workingObject.get()) {
    const engine::Vector3 facing = working->transform()->forward();
    text += "; facing (" + Axis(facing.x) + ", " + Axis(facing.y) + ", " + Axis(facing.z) + ")";
  }
  return text;
}

LearnerOutcome PressBarButton(InspectorTargetEditCamera& editor, bool open,
                              LearnerContext& context) {
  if (editor.active == open) return {true, Describe(editor)};
  UI::QuorvantaButton* button = nullptr;
  if (const UI::SimulationUIEditorBarView* bar = UI::SimulationUIEditorBar::view()) {
    for (size_t i = 0; i < bar->buttons.size() && i < bar->buttonTexts.size(); ++i) {
      if (bar->buttonTexts[i] == kBarButton) button = bar->buttons[i].get();
    }
  }
  if (button == nullptr)
    return {false, std::string("no \"") + kBarButton + "\" on the editor bar (is edit mode on?)"};
  LearnerUi::Press(button->sceneObject());
  // The opening loads the stored targets behind an alert first.
  InspectorTargetEditCamera* target = &editor;
  const bool done = LearnerUi::WaitFor(context, [target, open]() -> InspectorTargetEditCamera* {
                      return target->active == open && !target->loading() ? target : nullptr;
                    }) != nullptr;
  context.Frames(LearnerUi::kSettleFrames);
  if (!done) return {false, open ? "the editor did not open" : "the editor did not close"};
  return {true, Describe(editor)};
}

engine::Button* WindowButton(const InspectorTargetEditWindow& window, const std::string& name) {
  for (const engine::Ref<engine::Button>& button :
       {window.createButton, window.upButton, window.downButton, window.leftButton,
        window.rightButton, window.resetButton, window.updateButton, window.previewButton,
        window.deleteButton, window.closeButton}) {
    if (button && button->sceneObject()->name() == name) return button.get();
  }
  return nullptr;
}

LearnerOutcome PressWindowButton(InspectorTargetEditCamera& editor, const std::string& name,
                                 LearnerContext& context) {
  const InspectorTargetEditWindow* window = editor.editWindow.get();
  if (!editor.active || window == nullptr) return {false, "the target editor is not open"};
  engine::Button* button = WindowButton(*window, name);
  if (button == nullptr || !button->sceneObject()->activeInHierarchy() || !button->IsInteractable())
    return {false, "the editor's window shows no button " + name};
  LearnerUi::Press(button->sceneObject());
  // The arrows turn the view, and the selection panel slides, over a tween.
  context.Seconds(InspectorTargetEditCamera::kTweenSeconds + 0.2);
  return {true, Describe(editor)};
}

// Types the name into the selection's name field, as the keyboard would, and ends the edit
// with Return.
LearnerOutcome Rename(InspectorTargetEditCamera& editor, const std::string& name,
                      LearnerContext& context) {
  const InspectorTargetEditWindow* window = editor.editWindow.get();
  if (!editor.active || window == nullptr) return {false, "the target editor is not open"};
  engine::InputField* field =
      window->selectionText ? window->selectionText->inputField.get() : nullptr;
  if (field == nullptr || !field->sceneObject()->activeInHierarchy() || !field->interactable())
    return {false, "no target is selected (the name field is not shown)"};
  LearnerUi::Press(field->sceneObject());
  context.Frames(1);
  // Focusing selects the whole name, so the typed one replaces it.
  LearnerUi::TypeAndReturn(*field, name, false);
  context.Frames(LearnerUi::kSettleFrames);
  return {true, Describe(editor)};
}

LearnerOutcome TargetEditor(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                            LearnerContext& context) {
  const std::string action = argument.is_string() ? argument.get<std::string>() : "";
  InspectorTargetEditCamera* editor = Editor();
  if (editor == nullptr) return {false, "no inspection target editor on the camera"};
  LearnerOutcome outcome;
  if (action == "open" || action == "close") {
    outcome = PressBarButton(*editor, action == "open", context);
  } else if (action == "press") {
    const auto button = step.find("button");
    if (button == step.end() || !button->is_string()) return {false, "the step names no button"};
    outcome = PressWindowButton(*editor, button->get<std::string>(), context);
  } else if (action == "rename") {
    const auto name = step.find("name");
    if (name == step.end() || !name->is_string()) return {false, "the step gives no name"};
    outcome = Rename(*editor, name->get<std::string>(), context);
  } else {
    return {false, "\"open\", \"close\", \"press\" or \"rename\" expected"};
  }
  const auto expect = step.find("expect");
  if (outcome.ok && expect != step.end() && expect->is_string() &&
      outcome.result != expect->get<std::string>())
    outcome.ok = false;
  return outcome;
}

const LearnerSteps::Registrar targetEditor("target_editor", {false, &TargetEditor, {}});

}  // namespace

}  // namespace Quorvanta::App
