/*
 * Joins a label, an input box and a validation line into one prompt row and passes edits and focus
 * changes on as signals. Bind has to run first, since the other methods skip parts that are not
 * bound. Edits and programmatic changes both end in ValidateText, which asks the validator and
 * switches the line. Focus has a single gate, HasFocus, used by the input's own events and by
 * Focus. In layout, the horizontal pass sets anchors and widths and the vertical pass then sets
 * the heights.
 */
#include "ui/dialogs/PromptInputField.h"

#include <algorithm>

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/KeyboardFocus.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(PromptInputField) {
  engine::RegisterClass<PromptInputField>("Quorvanta.UI.PromptInputField", kSystemModule, registry);
}

using DialogLayout::Child;
using DialogLayout::Rect;

bool PromptEmptyTextValidator::IsTextValid() {
  if (field_ == nullptr || !field_->text().empty()) return true;
  // Only the message is written here; showing the line is left to ValidateText, so asking for
  // validity does not reveal it.
  if (field_->validationText) field_->validationText->text(m_ErrorMessage);
  return false;
}

void PromptInputField::Bind() {
  // Awake and an earlier explicit call can both get here; a second pass would add the listeners
  // twice and raise each edit twice.
  if (bound_) return;
  bound_ = true;
  inputField = GetComponentInChildren<engine::InputField>(true);
  if (engine::SceneObject* label = Child(sceneObject(), "Label"))
    labelText = label->GetComponent<engine::Text>();
  if (engine::SceneObject* line = Child(sceneObject(), "Validation"))
    validationText = line->GetComponent<engine::Text>();
  if (!inputField) return;
  engine::Ref<PromptInputField> self = this;
  inputField->onValueChanged.AddListener(this, [self](std::string value) {
    if (!self) return;
    // Validation runs before the signal, so subscribers that read validationShown or minHeight see
    // the state for the new text.
    self->ValidateText();
    self->onValueChanged.Raise(value);
  });
  inputField->onSelect.AddListener(this, [self](std::string) {
    if (self) self->HasFocus(true);
  });
  inputField->onDeselect.AddListener(this, [self](std::string) {
    if (self) self->HasFocus(false);
  });
}

void PromptInputField::text(const std::string& value) {
  if (inputField) inputField->text(value);
  ValidateText();
}

void PromptInputField::label(const std::string& value) {
  if (labelText) labelText->text(value);
}

void PromptInputField::customTextValidator(std::shared_ptr<PromptTextValidator> validator) {
  validator_ = std::move(validator);
  // Init must precede ValidateText, because the empty-text validator accepts everything while it
  // has no field. It stores one field, so a validator object serves one field at a time.
  if (validator_) validator_->Init(this);
  ValidateText();
}

bool PromptInputField::interactable() const {
  return inputField && inputField->interactable();
}

void PromptInputField::interactable(bool value) {
  if (inputField) inputField->interactable(value);
}

bool PromptInputField::IsTextValid() {
  return validator_ == nullptr || validator_->IsTextValid();
}

void PromptInputField::ValidateText() {
  if (!validator_ || !validationText) return;
  // The validator runs before SetActive, so its message is in place when the line appears.
  validationText->sceneObject()->SetActive(!validator_->IsTextValid());
}

bool PromptInputField::validationShown() const {
  return validationText && validationText->sceneObject()->activeSelf();
}

std::string PromptInputField::validationMessage() const {
  return validationShown() ? validationText->text() : std::string();
}

void PromptInputField::Focus() {
  if (inputField) inputField->ActivateInputField();
  // Activation may or may not have raised onSelect by now. This covers the case where it has not,
  // and a later onSelect is then ignored by HasFocus.
  if (!focused_) HasFocus(true);
}

void PromptInputField::HasFocus(bool focusedNow) {
  // Repeats stop here, which keeps Gain and Lose paired and raises the signal once per change.
  if (focused_ == focusedNow) return;
  focused_ = focusedNow;
  if (focusedNow) {
    KeyboardFocus::Gain(sceneObject());
    // An empty required field shows its message as soon as it gains focus, before any edit.
    ValidateText();
  } else {
    KeyboardFocus::Lose(sceneObject());
  }
  onFocusChanged.Raise(focusedNow);
}

float PromptInputField::inputFieldHeight() const {
  const engine::Text* shown = inputField ? inputField->textComponent() : nullptr;
  // A preferred height of 15 gives 28, and 20 gives the cap of 30; without a text component the
  // result is 13.
  return std::min((shown ? shown->preferredHeight() : 0.0f) + 13.0f, 30.0f);
}

float PromptInputField::minWidth() const {
  // The 350 is the box's 340 plus a gap of 10, and matches the label's right inset in
  // SetLayoutHorizontal.
  return (labelText ? labelText->preferredWidth() : 0.0f) + 350.0f;
}

float PromptInputField::minHeight() const {
  const float label = labelText ? labelText->preferredHeight() : 0.0f;
  // With a label of 20, a box of 28 and a shown line of 16 this is 28 + 16 + 2 = 46; the 2 is the
  // gap above the line.
  return std::max(label, inputFieldHeight()) +
         (validationShown() ? validationText->preferredHeight() + 2.0f : 0.0f);
}

void PromptInputField::SetLayoutHorizontal() {
  using engine::Vector2;
  if (engine::RectTransform* rect = labelText ? Rect(labelText->sceneObject()) : nullptr) {
    DialogLayout::Anchor(*rect, {0, 1}, {1, 1}, {0.5f, 1});
    rect->offsetMin(Vector2(0, 0));
    rect->offsetMax(Vector2(-350, 0));
  }
  if (engine::RectTransform* rect = inputField ? Rect(inputField->sceneObject()) : nullptr) {
    // The input may sit on this same object; its rect is then the whole row, which must not be
    // moved or resized from here.
    if (rect != rectTransform()) {
      DialogLayout::Anchor(*rect, {1, 0.5f}, {1, 0.5f}, {1, 0.5f});
      rect->anchoredPosition(Vector2(0, 0));
      rect->sizeDelta(Vector2(340, inputFieldHeight()));
    }
  }
  if (engine::RectTransform* rect =
          validationText ? Rect(validationText->sceneObject()) : nullptr) {
    // Bottom anchors with a top pivot make the line hang below the row's lower edge.
    DialogLayout::Anchor(*rect, {0, 0}, {1, 0}, {0.5f, 1});
    rect->offsetMin(Vector2(0, 0));
    rect->offsetMax(Vector2(0, -2));
  }
}

void PromptInputField::SetLayoutVertical() {
  using Edge = engine::RectTransform::Edge;
  const float label = labelText ? labelText->preferredHeight() : 0.0f;
  const float box = inputFieldHeight();
  if (engine::RectTransform* rect = labelText ? Rect(labelText->sceneObject()) : nullptr)
    rect->SetInsetAndSizeFromParentEdge(Edge::Top, 0, std::max(label, box));
  if (engine::RectTransform* rect = inputField ? Rect(inputField->sceneObject()) : nullptr) {
    // A label of 40 beside a box of 28 insets the box by 6 to centre it; a box at least as tall as
    // the label starts at the top.
    if (rect != rectTransform())
      rect->SetInsetAndSizeFromParentEdge(Edge::Top, label > box ? (label - box) / 2 : 0, box);
  }
  if (validationText) {
    if (engine::RectTransform* rect = Rect(validationText->sceneObject())) {
      rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                      validationText->preferredHeight());
      // Only y is set, keeping the x from the horizontal pass.
      rect->anchoredPosition(engine::Vector2(rect->anchoredPosition().x, -2));
    }
  }
}

}  // namespace Quorvanta::UI
