#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/text/Text.h"

namespace Quorvanta::UI {

class PromptInputField;

// Decides whether a prompt field's text is acceptable; when it is not, it may write the
// message of the field's validation line.
class PromptTextValidator {
 public:
  virtual ~PromptTextValidator() = default;
  virtual void Init(PromptInputField* field) { field_ = field; }
  virtual bool IsTextValid() = 0;

 protected:
  PromptInputField* field_ = nullptr;
};

// Invalid while the text is empty; then shows its message under the field.
class PromptEmptyTextValidator : public PromptTextValidator {
 public:
  explicit PromptEmptyTextValidator(std::string errorMessage)
      : m_ErrorMessage(std::move(errorMessage)) {}
  bool IsTextValid() override;
  std::string m_ErrorMessage;
};

// The labelled text input of a prompt: a label on the left, an input box 340 wide on the
// right and a validation line under the box. Focus goes to KeyboardFocus.
class PromptInputField : public engine::UIBehaviour {
 public:
  static constexpr const char* kTemplate = "Dialogs/DialogInputField";

  engine::Ref<engine::InputField> inputField;
  engine::Ref<engine::Text> labelText;
  engine::Ref<engine::Text> validationText;
  // Raised on focus gained (true) and lost (false), and on every change of the text.
  engine::Signal<bool> onFocusChanged;
  engine::Signal<std::string> onValueChanged;

  // Binds the child parts once (also before the row is first active).
  void Bind();
  void Awake() override { Bind(); }

  std::string text() const { return inputField ? inputField->text() : std::string(); }
  void text(const std::string& value);
  std::string label() const { return labelText ? labelText->text() : std::string(); }
  void label(const std::string& value);
  std::shared_ptr<PromptTextValidator> customTextValidator() const { return validator_; }
  void customTextValidator(std::shared_ptr<PromptTextValidator> validator);
  bool interactable() const;
  void interactable(bool value);

  // True without a validator.
  bool IsTextValid();
  // Shows the validation line exactly while the validator refuses the text.
  void ValidateText();
  bool validationShown() const;
  std::string validationMessage() const;
  // Gives the input the keyboard focus.
  void Focus();
  void HasFocus(bool focused);
  bool focused() const { return focused_; }

  float inputFieldHeight() const;
  float minWidth() const;
  float minHeight() const;
  void SetLayoutHorizontal();
  void SetLayoutVertical();

 private:
  std::shared_ptr<PromptTextValidator> validator_;
  bool focused_ = false;
  bool bound_ = false;
};

}  // namespace Quorvanta::UI
