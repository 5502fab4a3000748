/*
 * Lets the user pick a node of the component tree with one row per level and reports it as an
 * index path. selections holds that path and row i of selectors chooses entry i; there may be one
 * row more than entries, which stands for staying at the parent. Initialize sets up both. A click
 * on a row goes to ExpandSelector, which notes the row in currentSelector and opens a list; the
 * pick goes to ItemSelected, which cuts the path and the rows at that level and may add a row
 * below.
 */
#include "diagrams/authoring/DialogLocalePicker.h"

#include <algorithm>
#include <utility>

#include "core/SystemModule.h"
#include "electrical/SystemController.h"
#include "electrical/model/Locale.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Find.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogTemplates.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

using Electrical::Locale;

QV_REGISTER_TYPES(DiagramsDialogLocalePicker) {
  engine::RegisterClass<DialogLocalePicker>("Quorvanta.UI.ResourceUI.DialogLocalePicker",
                                            kSystemModule, registry)
      .Base<UI::DialogLocalePicker>();
  DialogLocalePicker::Install();
}

namespace {

UI::DialogLocalePicker* AddPicker(engine::SceneObject& dialog) {
  return dialog.AddComponent<DialogLocalePicker>();
}

// A static empty list lets TopLevel return a reference even when the scene has no model.
const std::vector<std::shared_ptr<Locale>>& NoNodes() {
  static const std::vector<std::shared_ptr<Locale>> none;
  return none;
}

}  // namespace

void DialogLocalePicker::Install() {
  UI::DialogLocalePicker::factory() = &AddPicker;
}

Electrical::SystemController* DialogLocalePicker::Model() const {
  return engine::FindObjectOfType<Electrical::SystemController>();
}

const std::vector<std::shared_ptr<Locale>>& DialogLocalePicker::TopLevel() const {
  const Electrical::SystemController* model = Model();
  return model ? model->locales : NoNodes();
}

// count is a number of entries, not an index: with selections {2, 0, 1}, NodeAt(2) looks up {2,
// 0}. The empty callback drops what the lookup reports, since Initialize probes paths that may
// name nothing.
std::shared_ptr<Locale> DialogLocalePicker::NodeAt(size_t count) const {
  const Electrical::SystemController* model = Model();
  if (model == nullptr || count == 0 || count > selections.size()) return nullptr;
  const std::vector<int32_t> prefix(selections.begin(),
                                    selections.begin() + static_cast<std::ptrdiff_t>(count));
  return model->GetLocale(prefix, std::nullopt, [](const std::string&) {});
}

bool DialogLocalePicker::HasChildren(size_t count) const {
  const std::shared_ptr<Locale> node = NodeAt(count);
  return node && !node->children.empty();
}

void DialogLocalePicker::Initialize(engine::Delegate<std::vector<int32_t>> onSelected,
                                    std::vector<int32_t> initSelections,
                                    engine::Delegate<> onDismissed) {
  MaterialDialog::Initialize(0.5f);
  engine::RectTransform* rect = rectTransform();
  if (rect != nullptr) {
    // Recorded on the first call alone, so a dialog initialised again starts from its first size
    // and not from one changed since.
    if (!sizeRecorded_) m_InitialSize = rect->sizeDelta();
    sizeRecorded_ = true;
    rect->sizeDelta(m_InitialSize);
  }
  SetTitle("Select locale");
  SetIcon(FontAwesomeSolidHelper::GetIcon(FontAwesomeSolidEnum::NEUTER));
  onLocaleSelect = std::move(onSelected);
  onDismiss = std::move(onDismissed);
  SetButtons({}, "OK", {}, "Cancel");
  for (auto& row : selectors)
    if (row) engine::Object::Destroy(row->sceneObject());
  selectors.clear();
  currentSelector = 0;
  if (TopLevel().empty()) {
    // Nothing to point at: no rows, and "OK" cannot confirm a path naming nothing.
    selections = {0};
  } else if (initSelections.empty()) {
    selections = {0};
    CreateSelector(0, 0);
  } else {
    // The longest prefix that names a node; a first entry naming none falls back to {0}.
    selections = std::move(initSelections);
    // With {1, 4, 2} where node 1 has no child 4, NodeAt(1) succeeds and NodeAt(2) fails, so valid
    // is 1 and the path becomes {1}. With {9, 3} and no node 9, valid is 0, one entry is kept and
    // it is set to 0.
    size_t valid = 0;
    while (valid < selections.size() && NodeAt(valid + 1))
      ++valid;
    selections.resize(std::max<size_t>(valid, 1));
    if (valid == 0) selections[0] = 0;
    for (size_t i = 0; i < selections.size(); ++i)
      CreateSelector(static_cast<int32_t>(i), selections[i]);
    if (HasChildren(selections.size())) CreateSelector(static_cast<int32_t>(selections.size()), -1);
  }
  if (affirmativeButton) {
    if (auto* button = affirmativeButton->GetComponent<engine::Button>())
      button->interactable(okEnabled());
  }
  SetDirty();
}

bool DialogLocalePicker::okEnabled() const {
  return !TopLevel().empty();
}

void DialogLocalePicker::OnSelect() {
  if (okEnabled()) onLocaleSelect.InvokeIfNotNull(selections);
}

void DialogLocalePicker::OnDismiss() {
  onDismiss.InvokeIfNotNull();
}

// The path is reported before the base class handles the click; with nothing to pick, neither
// happens.
void DialogLocalePicker::AffirmativeButtonClicked() {
  if (!okEnabled()) return;
  OnSelect();
  MaterialDialog::AffirmativeButtonClicked();
}

void DialogLocalePicker::DismissiveButtonClicked() {
  OnDismiss();
  MaterialDialog::DismissiveButtonClicked();
}

// Below the top level the text is read through NodeAt, so selections must already hold the entries
// above this row. selected is a child index, or -1 for the parent choice.
DialogSimpleOption* DialogLocalePicker::CreateSelector(int32_t index, int32_t selected) {
  auto* row =
      DialogTemplates::MakeRow<DialogSimpleOption>(DialogSimpleOption::kTemplate, contentParent());
  if (row == nullptr) return nullptr;
  row->sceneObject()->SetActive(true);
  std::string text;
  if (index == 0) {
    const auto& top = TopLevel();
    const auto at = static_cast<size_t>(std::max(selected, 0));
    if (at < top.size() && top[at]) text = top[at]->name;
  } else if (selected == -1) {
    text = kUseParent;
  } else if (const std::shared_ptr<Locale> owner = NodeAt(static_cast<size_t>(index))) {
    if (static_cast<size_t>(selected) < owner->children.size() && owner->children[selected])
      text = owner->children[static_cast<size_t>(selected)]->name;
  }
  row->text(text);
  engine::Ref<DialogLocalePicker> self = this;
  row->button->onClick.AddListener(this, [self, index] {
    if (self) self->ExpandSelector(index);
  });
  selectors.emplace_back(row);
  SetDirty();
  return row;
}

// A null node still gets an empty text, because ItemSelected counts on list positions matching
// child indices, shifted by one below the top level where the parent choice comes first.
std::vector<std::string> DialogLocalePicker::Options(int32_t index) const {
  std::vector<std::string> texts;
  if (index == 0) {
    for (const auto& node : TopLevel())
      texts.push_back(node ? node->name : std::string());
    return texts;
  }
  texts.emplace_back(kUseParent);
  if (const std::shared_ptr<Locale> owner = NodeAt(static_cast<size_t>(index))) {
    for (const auto& child : owner->children)
      texts.push_back(child ? child->name : std::string());
  }
  return texts;
}

void DialogLocalePicker::ExpandSelector(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= selectors.size()) return;
  currentSelector = index;
  const std::vector<std::string> texts = Options(index);
  engine::Ref<DialogLocalePicker> self = this;
  // The callback may run after the dialog is gone, hence the check on self. It carries its own
  // copy of the texts, so the row shows what the list offered even if the model changes.
  openList = DialogManager::ShowSimpleList(texts, [self, texts](int32_t i) {
    if (!self || i < 0 || static_cast<size_t>(i) >= texts.size()) return;
    const auto level = static_cast<size_t>(self->currentSelector);
    if (level < self->selectors.size() && self->selectors[level])
      self->selectors[level]->text(texts[static_cast<size_t>(i)]);
    self->ItemSelected(i);
  });
}

void DialogLocalePicker::ItemSelected(int32_t i) {
  const auto level = static_cast<size_t>(std::max(currentSelector, 0));
  // For a deeper level, resize would pad the path with zeros and so invent entries nobody picked.
  if (level > selections.size()) return;
  // With selections {2, 0, 1} and currentSelector 1, picking item 3 gives position 2 and the path
  // {2, 2}; picking item 0 gives position -1 and leaves {2}.
  const int32_t position = level == 0 ? i : i - 1;
  selections.resize(level);
  const bool useParent = position < 0;
  if (!useParent) selections.push_back(position);
  if (selections.empty()) selections = {0};  // level 0 always names a node
  // Has to run before the new row is made: it leaves the rows up to this level, so the new one
  // lands at index level + 1.
  DestroySelector();
  if (!useParent && HasChildren(selections.size()))
    CreateSelector(static_cast<int32_t>(level + 1), -1);
  SetDirty();
}

void DialogLocalePicker::DestroySelector() {
  const auto keep = static_cast<size_t>(std::max(currentSelector, 0)) + 1;
  while (selectors.size() > keep) {
    if (selectors.back()) engine::Object::Destroy(selectors.back()->sceneObject());
    selectors.pop_back();
  }
  SetDirty();
}

std::vector<std::string> DialogLocalePicker::RowTexts() const {
  std::vector<std::string> texts;
  for (const auto& row : selectors)
    texts.push_back(row ? row->text() : std::string());
  return texts;
}

void DialogLocalePicker::CalculateLayoutInputHorizontal() {
  for (const auto& row : selectors)
    if (row) contentWidth = std::max(contentWidth, row->minWidth());
  contentWidth += 20.0f;
  contentWidth += iconWidth();
  MaterialDialog::CalculateLayoutInputHorizontal();
}

void DialogLocalePicker::SetLayoutHorizontal() {
  MaterialDialog::SetLayoutHorizontal();
  for (const auto& row : selectors) {
    if (!row) continue;
    row->SetLayoutHorizontal();
    if (engine::RectTransform* rect = row->rectTransform()) DialogLayout::SpanTop(*rect);
  }
}

void DialogLocalePicker::CalculateLayoutInputVertical() {
  // Must agree with SetLayoutVertical, which places rows 50 high with gaps of 5. Three rows add
  // 170: they start at 5, 60 and 115, and the last ends at 165.
  contentHeight += 5.0f + 55.0f * static_cast<float>(selectors.size());
  MaterialDialog::CalculateLayoutInputVertical();
}

void DialogLocalePicker::SetLayoutVertical() {
  MaterialDialog::SetLayoutVertical();
  float y = 5.0f;
  for (const auto& row : selectors) {
    if (!row) continue;
    if (engine::RectTransform* rect = row->rectTransform())
      rect->SetInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Top, y, 50.0f);
    y += 55.0f;
  }
}

}  // namespace Quorvanta::UI::ResourceUI
