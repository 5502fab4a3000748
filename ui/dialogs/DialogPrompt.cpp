/*
 * Asks for several inputs at once and delivers them as one list. Initialize has each field build
 * its control, then subscribes to text changes so that every edit runs the validity check again.
 * The result is kept in affirmativeEnabled_, which sets the button's state and also gates
 * AffirmativeButtonClicked, where the responses are collected. The layout methods stack the fields
 * from top to bottom.
 */
#include "ui/dialogs/DialogPrompt.h"

#include <algorithm>

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "ui/dialogs/DialogLayout.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(DialogPrompt) {
  engine::RegisterClass<DialogPrompt>("Quorvanta.UI.DialogPrompt", kSystemModule, registry)
      .Base<MaterialDialog>();
}

void DialogPrompt::Initialize(Fields fieldList, engine::Delegate<Answers> onAffirmativeClicked,
                              const std::string& affirmativeText, const std::string& titleValue,
                              std::shared_ptr<ImageData> iconValue,
                              engine::Delegate<> onDismissiveClicked,
                              const std::string& dismissiveText) {
  Initialize(std::move(fieldList), std::move(onAffirmativeClicked), affirmativeText, titleValue,
             std::move(iconValue), std::move(onDismissiveClicked), dismissiveText, {}, "");
}

void DialogPrompt::Initialize(Fields fieldList, engine::Delegate<Answers> onAffirmativeClicked,
                              const std::string& affirmativeText, const std::string& titleValue,
                              std::shared_ptr<ImageData> iconValue,
                              engine::Delegate<> onDismissiveClicked,
                              const std::string& dismissiveText,
                              engine::Delegate<> onNeutralClicked, const std::string& neutralText) {
  MaterialDialog::Initialize(0.5f);
  SetTitle(titleValue);
  SetIcon(std::move(iconValue));
  // The affirmative slot is left empty because the answers go out through
  // onAffirmativeButtonClicked, which AffirmativeButtonClicked invokes itself.
  SetButtons({}, affirmativeText, std::move(onDismissiveClicked), dismissiveText,
             std::move(onNeutralClicked), neutralText);
  fields.clear();
  engine::Ref<DialogPrompt> self = this;
  for (auto& field : fieldList) {
    if (field == nullptr) continue;  // null entries are skipped
    // Has to come before the test below: a text field's inputField is empty until its Initialize
    // has made the control.
    field->Initialize(this);
    if (auto* text = dynamic_cast<DialogPromptTextField*>(field.get()); text && text->inputField) {
      text->inputField->onValueChanged += [self](std::string) {
        if (self) self->UpdateAffirmativeButtonState();
      };
    }
    // Moved only after its last use here. Since null entries never get in, the loops over fields
    // use the pointers unchecked.
    fields.push_back(std::move(field));
  }
  onAffirmativeButtonClicked = std::move(onAffirmativeClicked);
  // Runs once all fields are stored, so a field whose starting text is invalid disables the button
  // from the outset.
  UpdateAffirmativeButtonState();
  MaterialDialog::Initialize(0.5f);
}

void DialogPrompt::Show() {
  MaterialDialog::Show();
  for (const auto& field : fields) {
    if (auto* text = dynamic_cast<DialogPromptTextField*>(field.get())) {
      if (text->inputField) text->inputField->Focus();
      // Stops at the first text field, passing over checkboxes before it, even if that field has
      // no control to focus.
      break;
    }
  }
}

void DialogPrompt::UpdateAffirmativeButtonState() {
  // With no text fields this stays true, so a prompt made only of checkboxes can be confirmed at
  // once.
  bool valid = true;
  for (const auto& field : fields) {
    if (auto* text = dynamic_cast<DialogPromptTextField*>(field.get()))
      valid = text->IsTextValid() && valid;  // every field runs its check (and message)
  }
  affirmativeEnabled_ = valid;
  if (affirmativeButton) {
    if (auto* button = affirmativeButton->GetComponent<engine::Button>())
      button->interactable(valid);
  }
}

bool DialogPrompt::affirmativeEnabled() const {
  return affirmativeEnabled_;
}

void DialogPrompt::AffirmativeButtonClicked() {
  // A disabled button takes no clicks; a call by code is refused the same way.
  if (!affirmativeEnabled_) return;
  Answers answers;
  // Response also invokes the field's own delegate, so those run in field order before the
  // prompt's delegate gets the list.
  for (const auto& field : fields)
    answers.push_back(field->Response());
  onAffirmativeButtonClicked.InvokeIfNotNull(answers);
  MaterialDialog::AffirmativeButtonClicked();
}

void DialogPrompt::CalculateLayoutInputHorizontal() {
  // The widest field counts, not the sum: content of 200 and a field of 300 give 300, then 20 and
  // the icon's width are added.
  for (const auto& field : fields)
    contentWidth = std::max(contentWidth, field->minWidth());
  contentWidth += 20.0f;
  contentWidth += iconWidth();
  MaterialDialog::CalculateLayoutInputHorizontal();
}

void DialogPrompt::SetLayoutHorizontal() {
  for (const auto& field : fields) {
    field->SetLayoutHorizontal();
    if (engine::RectTransform* rect = field->rectTransform()) DialogLayout::SpanTop(*rect);
  }
  MaterialDialog::SetLayoutHorizontal();
}

void DialogPrompt::CalculateLayoutInputVertical() {
  // A gap of 5 above the first field and below each one: two fields of 40 add 5 + 45 + 45 = 95.
  // SetLayoutVertical steps by the same amounts, so a change to one needs the other.
  contentHeight += 5.0f;
  for (const auto& field : fields)
    contentHeight += field->minHeight() + 5.0f;
  MaterialDialog::CalculateLayoutInputVertical();
}

void DialogPrompt::SetLayoutVertical() {
  // For two fields of 40 the tops land at 5 and 50.
  float y = 5.0f;
  for (const auto& field : fields) {
    field->SetLayoutVertical();
    const float height = field->minHeight();
    if (engine::RectTransform* rect = field->rectTransform())
      rect->SetInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Top, y, height);
    y += height + 5.0f;
  }
  MaterialDialog::SetLayoutVertical();
}

}  // namespace Quorvanta::UI
