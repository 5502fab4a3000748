#pragma once

#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "resource_ui/elements/inputs/IVRKeyboardField.h"
#include "resource_ui/elements/inputs/InputElementView.h"

namespace Quorvanta::UI::ResourceUI {

class InputElementFieldData;
class TextInputFieldVR;

// The view of a field input: a one-line text control whose every end of edit answers.
class InputElementFieldView : public InputElementView, public IVRKeyboardField {
 public:
  QV_CLONEABLE(InputElementFieldView)
  void RemapRefs(const engine::RefRemap& remap) override;

  static constexpr const char* kFieldRoute = "WindowElement/Content/InputElementField";
  static constexpr float kAutoAnswerDelay = 0.1f;

  engine::Ref<TextInputFieldVR> inputField;

  InputElementFieldData* fieldData() const;

  void Draw(std::shared_ptr<UIData> record) override;
  void OnAdminEditMode(bool adminEditMode) override;
  OptionDataList EditorOptions() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  void LockAnswer(bool locked) override;
  void AutoAnswer() override;
  void ChangePage() override;
  std::shared_ptr<OptionData> SetCorrectAnswerEditorOptionData() override;
  virtual std::shared_ptr<OptionData> SetContentTypeEditorOptionData();

  // Leaves the focus and records the answer with its judgement.
  void Answer(const std::string& answer) override;
  std::optional<bool> CheckAnswer(const std::string& answer) const;

  engine::InputField* keyboardInputField() const override;
  int32_t keyboardContentType() const override;

  // Applies the record's content type to the control.
  void ApplyContentType();

 private:
  void ShowText(const std::string& text);
};

}  // namespace Quorvanta::UI::ResourceUI
