#include "ui/dialogs/DialogPromptField.h"

#include "ui/dialogs/DialogPrompt.h"
#include "ui/dialogs/DialogTemplates.h"

namespace Quorvanta::UI {

DialogPromptTextField::DialogPromptTextField(std::string labelValue,
                                             engine::Delegate<std::string> responseValue,
                                             std::string defaultTextValue)
    : DialogPromptTextField(std::move(labelValue), std::move(responseValue),
                            std::move(defaultTextValue),
                            std::make_shared<PromptEmptyTextValidator>(kEmptyMessage)) {}

DialogPromptTextField::DialogPromptTextField(std::string labelValue,
                                             engine::Delegate<std::string> responseValue,
                                             std::string defaultTextValue,
                                             std::shared_ptr<PromptTextValidator> validator)
    : label(std::move(labelValue)),
      response(std::move(responseValue)),
      defaultText(std::move(defaultTextValue)),
      customTextValidator(std::move(validator)) {}

engine::RectTransform* DialogPromptTextField::rectTransform() const {
  return inputField ? inputField->rectTransform() : nullptr;
}
float DialogPromptTextField::minWidth() const {
  return inputField ? inputField->minWidth() : 0.0f;
}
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
  inputField = DialogTemplates::MakeRow<PromptInputField>(
      PromptInputField::kTemplate, prompt ? prompt->contentParent() : nullptr);
  if (!inputField) return;
  inputField->label(label);
  inputField->text(defaultText);
  inputField->customTextValidator(customTextValidator);
  // The validation line changes the field's height: the prompt lays itself out again.
  engine::Ref<DialogPrompt> owner = prompt;
  inputField->onFocusChanged += [owner](bool) {
    if (owner) owner->SetDirty();
  };
  inputField->onValueChanged += [owner](std::string) {
    if (owner) owner->SetDirty();
  };
}

bool DialogPromptTextField::IsTextValid() const {
  return !inputField || inputField->IsTextValid();
}

DialogPromptAnswer DialogPromptTextField::Response() {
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
  if (checkbox->toggle) checkbox->toggle->SetIsOnWithoutNotify(defaultValue);
}

bool DialogPromptCheckboxField::ticked() const {
  return checkbox && checkbox->toggle && checkbox->toggle->isOn();
}

DialogPromptAnswer DialogPromptCheckboxField::Response() {
  const bool on = ticked();
  response.InvokeIfNotNull(on);
  return on;
}

}  // namespace Quorvanta::UI
