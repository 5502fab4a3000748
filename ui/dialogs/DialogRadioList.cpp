/*
 * Lets the user pick one option from a list and delivers its index. Initialize builds a row per
 * option and selects a starting one; a row's click comes back through OnItemClick, which records
 * it in selectedIndex. That field, not the state of the toggles, is what AffirmativeButtonClicked
 * hands out. Measuring and placing the rows is left to DialogToggleListLayout.
 */
#include "ui/dialogs/DialogRadioList.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "ui/dialogs/DialogTemplates.h"
#include "ui/dialogs/DialogToggleListLayout.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(DialogRadioList) {
  engine::RegisterClass<DialogRadioList>("Quorvanta.UI.DialogRadioList", kSystemModule, registry)
      .Base<MaterialDialog>();
}

void DialogRadioList::Initialize(const std::vector<std::string>& optionTexts,
                                 engine::Delegate<int32_t> onAffirmativeClicked,
                                 const std::string& affirmativeText, const std::string& titleValue,
                                 std::shared_ptr<ImageData> iconValue,
                                 engine::Delegate<> onDismissiveClicked,
                                 const std::string& dismissiveText, int32_t selectedIndexStart) {
  MaterialDialog::Initialize(0.5f);
  toggleGroup = GetComponent<engine::ToggleGroup>();
  // The group has to exist before the rows are made, because CreateSelectionItem puts each toggle
  // into it.
  if (!toggleGroup) toggleGroup = sceneObject()->AddComponent<engine::ToggleGroup>();
  options = optionTexts;
  selectionItems.clear();
  for (size_t i = 0; i < options.size(); ++i)
    CreateSelectionItem(static_cast<int32_t>(i));
  // -1 means no choice and remains so when there are no rows.
  selectedIndex = -1;
  if (!selectionItems.empty()) {
    const auto last = static_cast<int32_t>(selectionItems.size()) - 1;
    // The requested start is clamped to the rows: with three rows, 7 becomes 2 and -1 becomes 0.
    const int32_t s =
        selectedIndexStart < 0 ? 0 : (selectedIndexStart > last ? last : selectedIndexStart);
    if (selectionItems[static_cast<size_t>(s)] && selectionItems[static_cast<size_t>(s)]->toggle)
      selectionItems[static_cast<size_t>(s)]->toggle->isOn(true);
    selectedIndex = s;
  }
  SetTitle(titleValue);
  SetIcon(std::move(iconValue));
  // No affirmative delegate is given here; AffirmativeButtonClicked passes the index to the one
  // stored below.
  SetButtons({}, affirmativeText, std::move(onDismissiveClicked), dismissiveText);
  onAffirmativeButtonClicked = std::move(onAffirmativeClicked);
  MaterialDialog::Initialize(0.5f);
}

DialogRadioOption* DialogRadioList::CreateSelectionItem(int32_t i) {
  auto* row =
      DialogTemplates::MakeRow<DialogRadioOption>(DialogRadioOption::kTemplate, contentParent());
  if (row == nullptr) return nullptr;
  row->sceneObject()->SetActive(true);
  row->Initialize(options[static_cast<size_t>(i)]);
  // The row hands this index back on a click, so it has to match the row's place in
  // selectionItems.
  row->index = i;
  engine::Ref<DialogRadioList> self = this;
  row->onClickAction = [self](int32_t index) {
    if (self) self->OnItemClick(index);
  };
  if (row->toggle) {
    row->toggle->group(toggleGroup.get());
    // Rows start switched off, without a change event; Initialize then turns on the chosen one.
    row->toggle->SetIsOnWithoutNotify(false);
  }
  selectionItems.emplace_back(row);
  return row;
}

void DialogRadioList::OnItemClick(int32_t index) {
  // An index outside the rows is ignored and leaves the current choice as it was.
  if (index < 0 || static_cast<size_t>(index) >= selectionItems.size()) return;
  const auto& row = selectionItems[static_cast<size_t>(index)];
  if (row && row->toggle) row->toggle->isOn(!row->toggle->isOn());
  selectedIndex = index;
}

void DialogRadioList::AffirmativeButtonClicked() {
  // With nothing selected the delegate is skipped, but the base click handling still runs.
  if (selectedIndex >= 0) onAffirmativeButtonClicked.InvokeIfNotNull(selectedIndex);
  MaterialDialog::AffirmativeButtonClicked();
}

void DialogRadioList::CalculateLayoutInputHorizontal() {
  // The helper takes the width so far and returns the new one, which must be stored before the
  // base pass measures.
  contentWidth = DialogToggleListLayout::ContentWidth(contentWidth, selectionItems);
  MaterialDialog::CalculateLayoutInputHorizontal();
}

void DialogRadioList::SetLayoutHorizontal() {
  // Placing goes the other way round from measuring: the base first, then the rows, so the rows'
  // own positions are set last.
  MaterialDialog::SetLayoutHorizontal();
  DialogToggleListLayout::PlaceHorizontal(selectionItems);
}

void DialogRadioList::CalculateLayoutInputVertical() {
  contentHeight = DialogToggleListLayout::ContentHeight(contentHeight, selectionItems);
  MaterialDialog::CalculateLayoutInputVertical();
}

void DialogRadioList::SetLayoutVertical() {
  // The same order as in the horizontal pass, for the same reason.
  MaterialDialog::SetLayoutVertical();
  DialogToggleListLayout::PlaceVertical(selectionItems);
}

}  // namespace Quorvanta::UI
