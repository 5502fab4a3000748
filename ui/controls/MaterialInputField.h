#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "ui/controls/ITextValidator.h"

namespace engine {
class Transform;
}

namespace Quorvanta::UI {

// The themed, labelled single-line text input: the label on the left, a 340 wide input
// box on the right, a character counter and a validation line below the box, and an
// underline lit while the field has focus. A validator decides whether the text is
// acceptable and writes the validation line's message.
class MaterialInputField : public engine::Behaviour {
 public:
  MaterialInputField() = default;
  MaterialInputField(const MaterialInputField& other);
  QV_CLONEABLE(MaterialInputField)
  void RemapRefs(const engine::RefRemap& remap) override;

  static constexpr const char* contentRoute = "Content";
  static constexpr const char* labelRoute = "Label";
  static constexpr const char* validationRoute = "Validation";
  static constexpr const char* counterRoute = "Counter";
  static constexpr const char* activeLineRoute = "Content/ActiveLine";
  // Parts of the input box that the text input shows.
  static constexpr const char* inputTextRoute = "Content/Text";
  static constexpr const char* inputPlaceholderRoute = "Content/Placeholder";

  static constexpr float kInputBoxWidth = 340.0f;
  static constexpr float kLabelInset = 350.0f;
  static constexpr float kActiveLineSeconds = 1.0f;

  // A field with its parts under `parent`: label, input box with text, placeholder and
  // underline, counter and validation label (hidden until a validator refuses the text).
  static MaterialInputField* Create(engine::Transform* parent, std::string name = "InputField");

  engine::Ref<engine::RectTransform> contentParent;
  engine::Ref<engine::InputField> inputField;
  engine::Ref<engine::Text> labelText;
  engine::Ref<engine::Text> placeholderText;
  engine::Ref<engine::Text> validationText;
  engine::Ref<engine::Text> counterText;
  engine::Ref<engine::CanvasGroup> activeLine;
  int32_t activeLineTween = -1;

  engine::RectTransform* rectTransform() const;

  std::string text() const;
  // Writes the input's text; its change events update the counter and validation.
  void text(const std::string& value);
  std::string label() const;
  void label(const std::string& value);
  bool interactable() const;
  void interactable(bool value);
  std::shared_ptr<ITextValidator> customTextValidator() const { return m_CustomTextValidator; }
  void customTextValidator(std::shared_ptr<ITextValidator> validator);
  void ClearText();

  float inputFieldHeight() const;
  float minWidth() const;
  float minHeight() const;
  void SetLayoutHorizontal();
  void SetLayoutVertical();

  void OnSelect();
  void OnDeselect();
  void HasFocus(bool focused);
  void UpdateCounter();
  void ValidateText();
  void AnimateActiveLineSelect(bool on);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  void BindParts();
  void Refresh();
  bool counterShown() const;
  bool validationShown() const;

  std::shared_ptr<ITextValidator> m_CustomTextValidator;
};

}  // namespace Quorvanta::UI
