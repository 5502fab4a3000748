#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/ui/controls/ToggleGroup.h"
#include "ui/dialogs/DialogOptionRows.h"
#include "ui/dialogs/MaterialDialog.h"

namespace Quorvanta::UI {

// Rows with radio toggles of which exactly one is on; the affirmative button reports the
// selected index.
class DialogRadioList : public MaterialDialog {
 public:
  using MaterialDialog::Initialize;

  engine::Ref<engine::ToggleGroup> toggleGroup;
  std::vector<engine::Ref<DialogRadioOption>> selectionItems;
  int32_t selectedIndex = -1;
  std::vector<std::string> options;
  engine::Delegate<int32_t> onAffirmativeButtonClicked;

  // The start index is clamped to the rows: below 0 the first, past the end the last.
  void Initialize(const std::vector<std::string>& optionTexts,
                  engine::Delegate<int32_t> onAffirmativeClicked,
                  const std::string& affirmativeText, const std::string& titleValue,
                  std::shared_ptr<ImageData> iconValue, engine::Delegate<> onDismissiveClicked,
                  const std::string& dismissiveText, int32_t selectedIndexStart);
  DialogRadioOption* CreateSelectionItem(int32_t i);
  void OnItemClick(int32_t index);
  // Reports the selected index, then hides; a list without rows reports nothing.
  void AffirmativeButtonClicked() override;

  void CalculateLayoutInputHorizontal() override;
  void SetLayoutHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutVertical() override;
};

}  // namespace Quorvanta::UI
