// The question steps of a scripted learner:
//   {"input": label, "value": text}  answers the input of that label: a field is typed
//                                   into and confirmed, a toggle gets "True" or "False"
//                                   switched on, a toggle group gets the rows named in
//                                   the comma-separated text marked "True", a dropdown
//                                   gets its list opened and the option of that text picked,
//                                   each with a pointer click on the control;
//   {"submit": label}               clicks the input's submit button while it is offered;
//   {"keyboard": label, "value": text}  in VR, selects the field of that label, which
//                                   brings up the VR keyboard, presses a key for each
//                                   character of the text and then its submit key.
// An input whose window is not drawn yet is opened through its bar button first.
#include <memory>
#include <string>
#include <vector>

#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/bar/ResourceBarButtonView.h"
#include "resource_ui/elements/inputs/FeedbackElement.h"
#include "resource_ui/elements/inputs/InputElementData.h"
#include "resource_ui/elements/inputs/InputElementDropdownView.h"
#include "resource_ui/elements/inputs/InputElementFieldView.h"
#include "resource_ui/elements/inputs/InputElementToggleGroupView.h"
#include "resource_ui/elements/inputs/InputElementToggleView.h"
#include "resource_ui/elements/inputs/QuorvantaDropdown.h"
#include "resource_ui/elements/inputs/TextInputFieldVR.h"
#include "resource_ui/elements/inputs/VRKeyboard.h"

namespace Quorvanta::App {

namespace {

using namespace UI::ResourceUI;

// Frames after an answer in which the window and dependent elements follow.
constexpr int kSettleFrames = 2;

std::shared_ptr<InputElementData> FindInput(const std::string& label) {
  UIRootLoader* loader = UIRootLoader::Instance();
  if (loader == nullptr) return nullptr;
  for (const auto& record : loader->sceneData) {
    auto input = std::dynamic_pointer_cast<InputElementData>(record);
    if (input && input->label() == label) return input;
  }
  return nullptr;
}

// Opens the bar button above the input's window and waits for the window's records.
void OpenWindowOf(const std::shared_ptr<InputElementData>& input, LearnerContext& context) {
  UIRootLoader* loader = UIRootLoader::Instance();
  const UIDataPtr window = input->resourceWindow();
  if (loader == nullptr || !window) return;
  for (ResourceBarButtonView* button : loader->GetResourceElementsOfType<ResourceBarButtonView>()) {
    if (!button->data) continue;
    const auto& children = button->data->childrenIDs;
    if (std::find(children.begin(), children.end(), window->id) == children.end()) continue;
    loader->ToggleResourceButtonByID(button->data->id);
    for (int i = 0; i < 120 && (i < 2 || loader->ChildrenDrawingCount() > 0); ++i)
      context.Frames(1);
    return;
  }
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t cut; (cut = text.find(',', start)) != std::string::npos; start = cut + 1)
    parts.push_back(text.substr(start, cut - start));
  parts.push_back(text.substr(start));
  return parts;
}

std::string Outcome(InputElementData& input) {
  const auto& attempt = input.GetCurrentAnswerAttempt();
  const std::string status =
      !attempt.answerStatus ? "no status" : (*attempt.answerStatus ? "right" : "wrong");
  return "\"" + attempt.answer + "\" " + status + (attempt.submitted ? ", submitted" : "");
}

LearnerOutcome Input(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                     LearnerContext& context) {
  if (!argument.is_string()) return {false, "the step names no input"};
  const std::string label = argument.get<std::string>();
  const LearnerSteps::Json value = step.value("value", LearnerSteps::Json());
  if (!value.is_string()) return {false, "the step gives no value"};
  const std::string text = value.get<std::string>();
  auto input = FindInput(label);
  if (!input) return {false, "no input labelled " + label};
  if (!input->isDrawn()) OpenWindowOf(input, context);
  if (auto* field = dynamic_cast<InputElementFieldView*>(input->inputView())) {
    if (!field->inputField) return {false, "the field has no text control"};
    LearnerUi::TypeAndReturn(*field->inputField, text, true);
  } else if (auto* toggle = dynamic_cast<InputElementToggleView*>(input->inputView())) {
    engine::Toggle* target = text == "True"    ? toggle->trueToggle.get()
                             : text == "False" ? toggle->falseToggle.get()
                                               : nullptr;
    if (target == nullptr) return {false, "a toggle takes True or False"};
    // A click on a toggle that is on would switch it off.
    if (!target->isOn()) LearnerUi::Press(target->sceneObject());
  } else if (auto* group = dynamic_cast<InputElementToggleGroupView*>(input->inputView())) {
    for (const std::string& option : Split(text)) {
      bool found = false;
      for (const auto& row : group->toggles) {
        if (row && row->label && row->label->text() == option && row->trueToggle) {
          if (!row->trueToggle->isOn()) LearnerUi::Press(row->trueToggle->sceneObject());
          found = true;
        }
      }
      if (!found) return {false, "no row " + option};
    }
  } else if (auto* picker = dynamic_cast<InputElementDropdownView*>(input->inputView())) {
    if (!picker->dropdown || !picker->dropdown->dropdown)
      return {false, "the dropdown has no control"};
    LearnerUi::Press(picker->dropdown->dropdown->sceneObject());
    context.Frames(kSettleFrames);
    bool found = false;
    for (const auto& row : picker->dropdown->dropdownOptions) {
      if (row && row->option.answerText == text && row->button) {
        LearnerUi::Press(row->button->sceneObject());
        found = true;
        break;
      }
    }
    if (!found) return {false, "no option " + text};
  } else {
    return {false, "the input of " + label + " is not drawn"};
  }
  context.Frames(kSettleFrames);
  return {true, Outcome(*input)};
}

LearnerOutcome Submit(const LearnerSteps::Json& argument, const LearnerSteps::Json&,
                      LearnerContext& context) {
  if (!argument.is_string()) return {false, "the step names no input"};
  auto input = FindInput(argument.get<std::string>());
  if (!input) return {false, "no input labelled " + argument.get<std::string>()};
  InputElementView* view = input->inputView();
  if (view == nullptr) return {false, "the input is not drawn"};
  // The submit button takes a pointer click while it is offered; hidden (no submit needed),
  // there is nothing to press.
  engine::CanvasGroup* submit =
      view->feedbackElement ? view->feedbackElement->submitButton.get() : nullptr;
  if (submit == nullptr || !submit->interactable() ||
      submit->sceneObject()->GetComponent<engine::Button>() == nullptr)
    return {true, "nothing to submit: " + Outcome(*input)};
  LearnerUi::Press(submit->sceneObject());
  context.Frames(kSettleFrames);
  return {true, Outcome(*input)};
}

// The key of the VR keyboard that types `c` ("Key 1", "Key q"), or the control key.
engine::SceneObject* KeyboardKey(const VRKeyboard& keyboard, const std::string& name) {
  for (engine::Button* button : keyboard.sceneObject()->GetComponentsInChildren<engine::Button>())
    if (button->sceneObject()->name() == name) return button->sceneObject();
  return nullptr;
}

LearnerOutcome Keyboard(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                        LearnerContext& context) {
  if (!argument.is_string()) return {false, "the step names no field"};
  const std::string label = argument.get<std::string>();
  const LearnerSteps::Json value = step.value("value", LearnerSteps::Json());
  if (!value.is_string()) return {false, "the step gives no value"};
  auto input = FindInput(label);
  if (!input) return {false, "no input labelled " + label};
  if (!input->isDrawn()) OpenWindowOf(input, context);
  auto* field = dynamic_cast<InputElementFieldView*>(input->inputView());
  if (field == nullptr || !field->inputField)
    return {false, "the input of " + label + " is no field"};
  VRKeyboard* keyboard = VRKeyboard::Instance();
  if (keyboard == nullptr) return {false, "no VR keyboard"};
  // Selecting the field shows the keyboard below it.
  engine::BaseEventData select;
  engine::ExecuteEvents::Execute(field->inputField->sceneObject(), select,
                                 engine::ExecuteEvents::selectHandler);
  context.Frames(kSettleFrames);
  if (keyboard->inputElement() != field) return {false, "the keyboard did not come up"};
  for (char c : value.get<std::string>()) {
    engine::SceneObject* key = KeyboardKey(*keyboard, std::string("Key ") + c);
    if (key == nullptr) return {false, std::string("no key ") + c};
    LearnerUi::Press(key);
    context.Frames(1);
  }
  engine::SceneObject* enter = KeyboardKey(*keyboard, "Submit");
  if (enter == nullptr) return {false, "no submit key"};
  LearnerUi::Press(enter);
  context.Frames(kSettleFrames);
  return {true, Outcome(*input) + (keyboard->inputElement() ? "" : ", keyboard closed")};
}

const LearnerSteps::Registrar input("input", {false, &LearnerUi::CheckedStep<&Input>, {}});
const LearnerSteps::Registrar keyboardStep("keyboard",
                                           {false, &LearnerUi::CheckedStep<&Keyboard>, {}});
const LearnerSteps::Registrar submit("submit", {false, &LearnerUi::CheckedStep<&Submit>, {}});

}  // namespace

}  // namespace Quorvanta::App
