#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "ui/dialogs/DialogOptionRows.h"
#include "ui/dialogs/MaterialDialog.h"

namespace Quorvanta::UI {

// Rows with checkboxes; the affirmative button reports one flag per row.
class DialogCheckboxList : public MaterialDialog {
 public:
  using MaterialDialog::Initialize;
  // The flags are shared with the caller when it passes presets of the right length.
  using Flags = std::shared_ptr<std::vector<bool>>;

  std::vector<engine::Ref<DialogCheckboxOption>> selectionItems;
  Flags selectedIndexes = std::make_shared<std::vector<bool>>();
  std::vector<std::string> options;
  engine::Delegate<Flags> onAffirmativeButtonClicked;

  void Initialize(const std::vector<std::string>& optionTexts,
                  engine::Delegate<Flags> onAffirmativeClicked, const std::string& affirmativeText,
                  const std::string& titleValue, std::shared_ptr<ImageData> iconValue,
                  engine::Delegate<> onDismissiveClicked, const std::string& dismissiveText,
                  Flags presets = nullptr);
  DialogCheckboxOption* CreateSelectionItem(int32_t i);
  void AffirmativeButtonClicked() override;

  void CalculateLayoutInputHorizontal() override;
  void SetLayoutHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutVertical() override;
};

}  // namespace Quorvanta::UI
