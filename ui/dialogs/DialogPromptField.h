#pragma once

#include <memory>
#include <string>
#include <variant>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/dialogs/DialogOptionRows.h"
#include "ui/dialogs/PromptInputField.h"

namespace Quorvanta::UI {

class DialogPrompt;

// A prompt field's answer: the text of a text field, the ticked state of a checkbox
// field, or none.
using DialogPromptAnswer = std::variant<std::monostate, std::string, bool>;

// One field of a prompt. Not a scene component: the prompt makes the field's control in
// its scroll content when the field is initialised.
class DialogPromptField {
 public:
  virtual ~DialogPromptField() = default;

  DialogPrompt* dialogPrompt = nullptr;

  virtual engine::RectTransform* rectTransform() const { return nullptr; }
  virtual float minWidth() const { return 0.0f; }
  virtual float minHeight() const { return 0.0f; }
  virtual void Initialize(DialogPrompt* prompt) { dialogPrompt = prompt; }
  virtual DialogPromptAnswer Response() { return {}; }
  virtual void SetLayoutHorizontal() {}
  virtual void SetLayoutVertical() {}
};

// A labelled text input; its answer is the text. The default check refuses an empty
// text with "Can't be empty".
class DialogPromptTextField : public DialogPromptField {
 public:
  static constexpr const char* kEmptyMessage = "Can't be empty";

  explicit DialogPromptTextField(std::string labelValue,
                                 engine::Delegate<std::string> responseValue = {},
                                 std::string defaultTextValue = "");
  // None as the validator means always valid.
  DialogPromptTextField(std::string labelValue, engine::Delegate<std::string> responseValue,
                        std::string defaultTextValue,
                        std::shared_ptr<PromptTextValidator> validator);

  std::string label;
  engine::Delegate<std::string> response;
  std::string defaultText;
  std::shared_ptr<PromptTextValidator> customTextValidator;
  engine::Ref<PromptInputField> inputField;

  engine::RectTransform* rectTransform() const override;
  float minWidth() const override;
  float minHeight() const override;
  void Initialize(DialogPrompt* prompt) override;
  DialogPromptAnswer Response() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  bool IsTextValid() const;
};

// A checkbox row; its answer is whether it is ticked.
class DialogPromptCheckboxField : public DialogPromptField {
 public:
  explicit DialogPromptCheckboxField(std::string nameValue,
                                     engine::Delegate<bool> responseValue = {},
                                     bool defaultValueValue = false);

  std::string name;
  engine::Delegate<bool> response;
  bool defaultValue = false;
  engine::Ref<DialogCheckboxOption> checkbox;

  engine::RectTransform* rectTransform() const override;
  float minWidth() const override;
  float minHeight() const override;
  void Initialize(DialogPrompt* prompt) override;
  DialogPromptAnswer Response() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  bool ticked() const;
};

}  // namespace Quorvanta::UI
