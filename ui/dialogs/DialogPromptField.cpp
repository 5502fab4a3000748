/*
 * Implements the text and checkbox fields that a prompt stacks and questions. Each field makes its
 * control from a template in Initialize, passes size and layout calls on to it, and turns its
 * state into an answer in Response. Before Initialize, or when the template yields nothing, the
 * control reference is empty and each method falls back to a neutral result. The text field also
 * tells the prompt to lay itself out again on selection and edits.
 */
#include "ui/dialogs/DialogPromptField.h"

#include "engine/scene/Instantiate.h"
#include "ui/controls/EmptyTextValidator.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/dialogs/DialogTemplates.h"
#include "ui/dialogs/KeyboardFocus.h"
#include "ui/shell/PasteTargets.h"

namespace Quorvanta::UI {

// Uses the full constructor with a check for empty text; calling that one with a null validator
// turns checking off.
DialogPromptTextField::DialogPromptTextField(std::string labelValue,
                                             engine::Delegate<std::string> responseValue,
                                             std::string defaultTextValue)
    : DialogPromptTextField(std::move(labelValue), std::move(responseValue),
                            std::move(defaultTextValue),
                            std::make_shared<EmptyTextValidator>(kEmptyMessage)) {}

DialogPromptTextField::DialogPromptTextField(std::string labelValue,
                                             engine::Delegate<std::string> responseValue,
                                             std::string defaultTextValue,
                                             std::shared_ptr<ITextValidator> validator)
    : label(std::move(labelValue)),
      response(std::move(responseValue)),
      defaultText(std::move(defaultTextValue)),
      customTextValidator(std::move(validator)) {}

// Null without a control; the prompt tests for this before it places the field.
engine::RectTransform* DialogPromptTextField::rectTransform() const {
  return inputField ? inputField->rectTransform() : nullptr;
}
float DialogPromptTextField::minWidth() const {
  return inputField ? inputField->minWidth() : 0.0f;
}
// A field without a control counts as 0 high, though the prompt still adds its gap of 5 for it.
float DialogPromptTextField::minHeight() const {
  return inputField ? inputField->minHeight() : 0.0f;
}
void DialogPromptTextField::SetLayoutHorizontal() {
  if (inputField) inputField->SetLayoutHorizontal();
}
void DialogPromptTextField::SetLayoutVertical() {
  if (inputField) inputField->SetLayoutVertical();
}

void DialogPromptTextField::Initialize(DialogPrompt* prompt) {
  DialogPromptField::Initialize(prompt);
  engine::SceneObject* content = prompt ? prompt->contentParent() : nullptr;
  // Made at the scene root, where it is active and binds its parts at once, then moved
  // into the (still hidden) prompt.
  engine::SceneObject* made = DialogTemplates::Make(DialogTemplates::kInputField, nullptr);
  if (made == nullptr) return;
  // Without a prompt the control simply stays at the scene root.
  if (content) made->transform()->SetParent(content->transform(), false);
  inputField = made->GetComponent<MaterialInputField>();
  if (!inputField) return;
  inputField->label(label);
  // The prompt subscribes to onValueChanged only after this method returns, so setting the default
  // text doesn't reach its handler.
  inputField->text(defaultText);
  inputField->customTextValidator(customTextValidator);
  // Comes after the text and the validator are set, so the default text is judged by this field's
  // own check.
  inputField->ValidateText();
  // The validation line changes the field's height: the prompt lays itself out again.
  engine::InputField* input = inputField->inputField.get();
  if (input == nullptr) return;
  // Ctrl+V in the field pastes the clipboard's text.
  PasteField* paste = input->sceneObject()->GetComponent<PasteField>();
  // An existing PasteField is reused, so a template that already carries one doesn't end up with
  // two.
  if (paste == nullptr) paste = input->sceneObject()->AddComponent<PasteField>();
  paste->inputField = input;
  engine::Ref<DialogPrompt> owner = prompt;
  // One handler serves all three events and ignores the text passed to it. It tests its reference
  // first, so with no prompt behind it an event does nothing.
  const auto relayout = [owner](std::string) {
    if (owner) owner->SetDirty();
  };
  input->onSelect.AddListener(prompt, relayout);
  input->onValueChanged.AddListener(prompt, relayout);
  input->onDeselect.AddListener(prompt, relayout);
}

bool DialogPromptTextField::IsTextValid() const {
  // A missing control or validator counts as valid; otherwise a field that could not be built
  // would keep the affirmative button disabled for good.
  if (!inputField || !inputField->customTextValidator()) return true;
  return inputField->customTextValidator()->IsTextValid();
}

std::string DialogPromptTextField::validationMessage() const {
  const engine::Text* line = inputField ? inputField->validationText.get() : nullptr;
  // Text left in a hidden validation line is not reported: the message counts only while the line
  // is active.
  return line && line->sceneObject()->activeSelf() ? line->text() : std::string();
}

// DialogPrompt::Show calls this after the base Show, for its first text field.
void DialogPromptTextField::Focus() {
  if (!inputField) return;
  if (engine::InputField* input = inputField->inputField.get()) input->ActivateInputField();
  // Without an event system the input reports no selection: the field is told directly.
  if (KeyboardFocus::holder() != inputField->sceneObject()) inputField->OnSelect();
}

DialogPromptAnswer DialogPromptTextField::Response() {
  // Read once, so the field's delegate and the prompt's answer list get the same text. Without a
  // control the answer is an empty string, not the empty variant.
  const std::string text = inputField ? inputField->text() : std::string();
  response.InvokeIfNotNull(text);
  return text;
}

DialogPromptCheckboxField::DialogPromptCheckboxField(std::string nameValue,
                                                     engine::Delegate<bool> responseValue,
                                                     bool defaultValueValue)
    : name(std::move(nameValue)),
      response(std::move(responseValue)),
      defaultValue(defaultValueValue) {}

engine::RectTransform* DialogPromptCheckboxField::rectTransform() const {
  return checkbox ? checkbox->rectTransform() : nullptr;
}
float DialogPromptCheckboxField::minWidth() const {
  return checkbox ? checkbox->minWidth() : 0.0f;
}
float DialogPromptCheckboxField::minHeight() const {
  return checkbox ? checkbox->minHeight() : 0.0f;
}
void DialogPromptCheckboxField::SetLayoutHorizontal() {
  if (checkbox) checkbox->SetLayoutHorizontal();
}
void DialogPromptCheckboxField::SetLayoutVertical() {
  if (checkbox) checkbox->SetLayoutVertical();
}

void DialogPromptCheckboxField::Initialize(DialogPrompt* prompt) {
  DialogPromptField::Initialize(prompt);
  checkbox = DialogTemplates::MakeRow<DialogCheckboxOption>(
      DialogCheckboxOption::kTemplate, prompt ? prompt->contentParent() : nullptr);
  if (!checkbox) return;
  checkbox->Initialize(name);
  // Sets the starting tick without raising the toggle's change event.
  if (checkbox->toggle) checkbox->toggle->SetIsOnWithoutNotify(defaultValue);
}

// False when the row or its toggle is missing, even if defaultValue is true.
bool DialogPromptCheckboxField::ticked() const {
  return checkbox && checkbox->toggle && checkbox->toggle->isOn();
}

DialogPromptAnswer DialogPromptCheckboxField::Response() {
  // Taken once, so the delegate and the returned answer can't differ.
  const bool on = ticked();
  response.InvokeIfNotNull(on);
  return on;
}

}  // namespace Quorvanta::UI
