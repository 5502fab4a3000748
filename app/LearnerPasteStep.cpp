// {"paste": "<field label>"}: on the newest prompt, clicks that text field and presses
// Ctrl+V as the keyboard would, which pastes the clipboard's text into it. The result is the
// field's text; with "expect" the step fails when it differs, with "contains" when the text
// does not hold it. The clipboard is the desktop's in a window (--window) and the
// process's otherwise: an element id copied with "Copy ID" pastes here.
#include <memory>
#include <string>

#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "app/TerminalDialogPresenter.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/controls/InputField.h"
#include "ui/controls/MaterialInputField.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/dialogs/DialogPromptField.h"

namespace Quorvanta::App {

namespace {

engine::InputField* FieldNamed(const std::string& label) {
  TerminalDialogPresenter* presenter = TerminalDialogPresenter::Attached();
  auto* prompt =
      dynamic_cast<UI::DialogPrompt*>(presenter != nullptr ? presenter->NewestShown() : nullptr);
  if (prompt == nullptr) return nullptr;
  for (const auto& field : prompt->fields) {
    auto* text = dynamic_cast<UI::DialogPromptTextField*>(field.get());
    if (text != nullptr && text->label == label && text->inputField)
      return text->inputField->inputField.get();
  }
  return nullptr;
}

LearnerOutcome Paste(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                     LearnerContext& context) {
  if (!argument.is_string()) return {false, "the step names no field"};
  const std::string label = argument.get<std::string>();
  engine::InputField* found = LearnerUi::WaitFor(context, [&label] { return FieldNamed(label); });
  if (found == nullptr) return {false, "no text field with this label on the newest prompt"};
  const engine::Ref<engine::InputField> field(found);
  LearnerUi::Press(field->sceneObject());
  context.Frames(1);
  if (!field || !field->isFocused()) return {false, "the field took no focus"};
  engine::InputState& keys = engine::Input::state();
  keys.PressKey(engine::KeyCode::LeftControl);
  keys.PressKey(engine::KeyCode::V);
  context.Frames(1);
  keys.ReleaseKey(engine::KeyCode::V);
  keys.ReleaseKey(engine::KeyCode::LeftControl);
  context.Frames(LearnerUi::kSettleFrames);
  if (!field) return {false, "the field went away"};
  return LearnerUi::Checked(step, field->text());
}

const LearnerSteps::Registrar paste("paste", {false, &Paste, {}});

}  // namespace

}  // namespace Quorvanta::App
