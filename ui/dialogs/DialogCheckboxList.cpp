/*
 * Shows a checkbox row for each option and collects the ticks in a shared vector of flags.
 * Initialize fills options and selectedIndexes before it makes rows, because CreateSelectionItem
 * reads both. Row listeners write the flags, and AffirmativeButtonClicked hands the vector to the
 * caller.
 */
#include "ui/dialogs/DialogCheckboxList.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "ui/dialogs/DialogTemplates.h"
#include "ui/dialogs/DialogToggleListLayout.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(DialogCheckboxList) {
  engine::RegisterClass<DialogCheckboxList>("Quorvanta.UI.DialogCheckboxList", kSystemModule,
                                            registry)
      .Base<MaterialDialog>();
}

void DialogCheckboxList::Initialize(const std::vector<std::string>& optionTexts,
                                    engine::Delegate<Flags> onAffirmativeClicked,
                                    const std::string& affirmativeText,
                                    const std::string& titleValue,
                                    std::shared_ptr<ImageData> iconValue,
                                    engine::Delegate<> onDismissiveClicked,
                                    const std::string& dismissiveText, Flags presets) {
  MaterialDialog::Initialize(0.5f);
  options = optionTexts;
  // Presets count only when their length matches: two flags for three options are ignored and
  // three false ones used. A matching vector is used directly, so ticks change the caller's flags
  // at once, even if the dialog is then dismissed.
  if (presets && presets->size() == options.size()) {
    selectedIndexes = std::move(presets);
  } else {
    selectedIndexes = std::make_shared<std::vector<bool>>(options.size(), false);
  }
  selectionItems.clear();
  for (size_t i = 0; i < options.size(); ++i) {
    DialogCheckboxOption* row = CreateSelectionItem(static_cast<int32_t>(i));
    // The listener is already attached, so this writes true over a flag that is true.
    if (row && row->toggle && (*selectedIndexes)[i]) row->toggle->isOn(true);
  }
  SetTitle(titleValue);
  SetIcon(std::move(iconValue));
  // The affirmative delegate is empty here because the real one takes the flags;
  // AffirmativeButtonClicked runs it.
  SetButtons({}, affirmativeText, std::move(onDismissiveClicked), dismissiveText);
  onAffirmativeButtonClicked = std::move(onAffirmativeClicked);
  MaterialDialog::Initialize(0.5f);
}

DialogCheckboxOption* DialogCheckboxList::CreateSelectionItem(int32_t i) {
  auto* row = DialogTemplates::MakeRow<DialogCheckboxOption>(DialogCheckboxOption::kTemplate,
                                                             contentParent());
  // A row that cannot be made gets no entry, so positions in selectionItems can differ from option
  // indexes.
  if (row == nullptr) return nullptr;
  row->Initialize(options[static_cast<size_t>(i)]);
  if (row->toggle) {
    row->toggle->SetIsOnWithoutNotify(false);
    // The listener shares ownership of the vector, so it writes to this same vector even after
    // selectedIndexes is replaced.
    Flags flags = selectedIndexes;
    row->toggle->onValueChanged.AddListener(this, [flags, i](bool on) {
      // The caller may hold the vector too and could shorten it, hence the bounds check.
      if (static_cast<size_t>(i) < flags->size()) (*flags)[static_cast<size_t>(i)] = on;
    });
  }
  selectionItems.emplace_back(row);
  return row;
}

void DialogCheckboxList::AffirmativeButtonClicked() {
  // Runs before the base handling. Three options with the second ticked report false, true, false.
  onAffirmativeButtonClicked.InvokeIfNotNull(selectedIndexes);
  MaterialDialog::AffirmativeButtonClicked();
}

void DialogCheckboxList::CalculateLayoutInputHorizontal() {
  contentWidth = DialogToggleListLayout::ContentWidth(contentWidth, selectionItems);
  MaterialDialog::CalculateLayoutInputHorizontal();
}

void DialogCheckboxList::SetLayoutHorizontal() {
  MaterialDialog::SetLayoutHorizontal();
  DialogToggleListLayout::PlaceHorizontal(selectionItems);
}

void DialogCheckboxList::CalculateLayoutInputVertical() {
  contentHeight = DialogToggleListLayout::ContentHeight(contentHeight, selectionItems);
  MaterialDialog::CalculateLayoutInputVertical();
}

void DialogCheckboxList::SetLayoutVertical() {
  MaterialDialog::SetLayoutVertical();
  DialogToggleListLayout::PlaceVertical(selectionItems);
}

}  // namespace Quorvanta::UI
