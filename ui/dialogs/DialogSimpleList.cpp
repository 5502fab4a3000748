/*
 * Fills a dialog with one clickable row for each non-null entry of an option list and sizes the
 * dialog to fit them. Initialize stores the list before building the rows, since
 * CreateSelectionItem reads its entry from there. A click comes back through OnItemClick, which
 * ends by hiding the dialog. Measuring and placing share a row pitch of 55, so the two have to
 * change together.
 */
#include "ui/dialogs/DialogSimpleList.h"

#include <algorithm>

#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/DialogTemplates.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(DialogSimpleList) {
  engine::RegisterClass<DialogSimpleList>("Quorvanta.UI.DialogSimpleList", kSystemModule, registry)
      .Base<MaterialDialog>();
}

void DialogSimpleList::Initialize(std::shared_ptr<OptionDataList> list,
                                  engine::Delegate<int32_t> onItemClicked,
                                  const std::string& titleValue,
                                  std::shared_ptr<ImageData> iconValue) {
  MaterialDialog::Initialize(0.5f);
  SetTitle(titleValue);
  SetIcon(std::move(iconValue));
  SetButtons();
  optionDataList = list ? std::move(list) : std::make_shared<OptionDataList>();
  options.clear();
  // A row carries its entry's position in optionDataList, not in options: with a null entry at 1
  // of 3, the two rows report 0 and 2.
  for (size_t i = 0; i < optionDataList->options.size(); ++i) {
    if (optionDataList->options[i] == nullptr) continue;  // null entries are skipped
    CreateSelectionItem(static_cast<int32_t>(i));
  }
  onItemClick = std::move(onItemClicked);
  MaterialDialog::Initialize(0.5f);
}

DialogSimpleOption* DialogSimpleList::CreateSelectionItem(int32_t i) {
  auto* row =
      DialogTemplates::MakeRow<DialogSimpleOption>(DialogSimpleOption::kTemplate, contentParent());
  if (row == nullptr) return nullptr;
  row->sceneObject()->SetActive(true);
  row->Initialize(*optionDataList->options[static_cast<size_t>(i)]);
  // The listener holds a Ref and tests it, so a click does nothing once the dialog is gone.
  engine::Ref<DialogSimpleList> self = this;
  row->button->onClick.AddListener(this, [self, i] {
    if (self) self->OnItemClick(i);
  });
  options.emplace_back(row);
  return row;
}

void DialogSimpleList::OnItemClick(int32_t index) {
  onItemClick.InvokeIfNotNull(index);
  // The caller's delegate has already run and may have changed the list, so the index is checked
  // only now.
  if (optionDataList && index >= 0 && static_cast<size_t>(index) < optionDataList->options.size()) {
    if (const auto& option = optionDataList->options[static_cast<size_t>(index)])
      option->onOptionSelected.InvokeIfNotNull();
  }
  Hide();
}

// Rows of 150 and 180 with an icon of 40 give 180 + 20 + 40 = 240, unless contentWidth was already
// above 180.
void DialogSimpleList::CalculateLayoutInputHorizontal() {
  for (const auto& row : options) {
    if (row) contentWidth = std::max(contentWidth, row->minWidth());
  }
  contentWidth += 20.0f;
  contentWidth += iconWidth();
  MaterialDialog::CalculateLayoutInputHorizontal();
}

void DialogSimpleList::SetLayoutHorizontal() {
  MaterialDialog::SetLayoutHorizontal();
  for (const auto& row : options) {
    if (!row) continue;
    row->SetLayoutHorizontal();
    if (engine::RectTransform* rect = row->rectTransform()) DialogLayout::SpanTop(*rect);
  }
}

void DialogSimpleList::CalculateLayoutInputVertical() {
  // Three rows give 5 + 3 x 55 = 170; SetLayoutVertical puts them at 5, 60 and 115, each 50 high,
  // which leaves 5 below the last.
  contentHeight += 5.0f + 55.0f * static_cast<float>(options.size());
  MaterialDialog::CalculateLayoutInputVertical();
}

void DialogSimpleList::SetLayoutVertical() {
  MaterialDialog::SetLayoutVertical();
  float y = 5.0f;
  for (const auto& row : options) {
    if (!row) continue;
    row->SetLayoutVertical();
    if (engine::RectTransform* rect = row->rectTransform())
      rect->SetInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Top, y, 50.0f);
    y += 55.0f;
  }
}

}  // namespace Quorvanta::UI
