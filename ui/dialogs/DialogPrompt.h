#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "ui/dialogs/DialogPromptField.h"
#include "ui/dialogs/MaterialDialog.h"

namespace Quorvanta::UI {

// Asks for input: a list of text and checkbox fields. The affirmative button stays
// disabled while a text field is invalid; confirming hands the answers back in field
// order. Closing it any other way delivers nothing.
class DialogPrompt : public MaterialDialog {
 public:
  using MaterialDialog::Initialize;
  using Fields = std::vector<std::shared_ptr<DialogPromptField>>;
  using Answers = std::vector<DialogPromptAnswer>;

  Fields fields;
  engine::Delegate<Answers> onAffirmativeButtonClicked;

  void Initialize(Fields fieldList, engine::Delegate<Answers> onAffirmativeClicked,
                  const std::string& affirmativeText, const std::string& titleValue,
                  std::shared_ptr<ImageData> iconValue, engine::Delegate<> onDismissiveClicked,
                  const std::string& dismissiveText);
  void Initialize(Fields fieldList, engine::Delegate<Answers> onAffirmativeClicked,
                  const std::string& affirmativeText, const std::string& titleValue,
                  std::shared_ptr<ImageData> iconValue, engine::Delegate<> onDismissiveClicked,
                  const std::string& dismissiveText, engine::Delegate<> onNeutralClicked,
                  const std::string& neutralText);
  // The base Show, then the first text field takes the keyboard focus.
  void Show() override;
  void AffirmativeButtonClicked() override;
  // Enabled exactly when every text field is valid.
  void UpdateAffirmativeButtonState();
  bool affirmativeEnabled() const;

  void CalculateLayoutInputHorizontal() override;
  void SetLayoutHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutVertical() override;

 private:
  bool affirmativeEnabled_ = true;
};

}  // namespace Quorvanta::UI
