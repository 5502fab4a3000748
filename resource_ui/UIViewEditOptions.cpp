/*
 * Builds the edit menu of a drawn view and reorders sibling views together with their records.
 * EditorOptions combines built-in options with those registered for the view's exact type, held in
 * one map shared by the whole program. Each option captures a held reference instead of a plain
 * pointer, because the user may choose it, or answer its dialog, after the view is gone. Actions
 * therefore test the reference again when they run. Reordering goes the other way: the views are
 * moved first, and the parent record's child ids are then derived from their positions.
 */
#include "resource_ui/UIViewEditOptions.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/host/Host.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeInfo.h"
#include "resource_ui/DraggingWindowElement.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIDataCopier.h"
#include "resource_ui/UIViewCopier.h"
#include "resource_ui/views/UIView.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/style/FontAwesomeRegularHelper.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

// The map is created on first call, so kinds can register during static initialization whatever
// the order of the source files.
std::map<std::type_index, UIViewEditOptions::KindOptions>& KindOptionsByView() {
  static std::map<std::type_index, UIViewEditOptions::KindOptions> kinds;
  return kinds;
}

std::shared_ptr<ImageData> Icon(FontAwesomeSolidEnum icon) {
  return FontAwesomeSolidHelper::GetIcon(icon);
}

std::shared_ptr<OptionData> Option(const std::string& text, FontAwesomeSolidEnum icon,
                                   engine::Delegate<> action) {
  return std::make_shared<OptionData>(text, Icon(icon), std::move(action));
}

// The view the option acts on, if it still exists when the option is chosen.
engine::Ref<UIView> Hold(UIView& view) {
  return engine::Ref<UIView>(&view);
}

}  // namespace

// A second registration for the same kind replaces the first rather than adding to it.
void UIViewEditOptions::RegisterKindOptions(std::type_index viewKind, KindOptions add) {
  KindOptionsByView()[viewKind] = std::move(add);
}

void UIViewEditOptions::EditorOptions(UIView& view, OptionDataList& list) {
  list.options.clear();
  // The lookup matches the exact type only, so options registered for a base view kind are not
  // found for a kind derived from it.
  const auto kind = KindOptionsByView().find(std::type_index(typeid(view)));
  if (kind != KindOptionsByView().end() && kind->second) kind->second(view, list);
  auto& options = list.options;
  // The kind's callback has already filled the emptied list, so inserting at 0, 1 and 2 pushes its
  // options back. Two kind options X and Y end up at positions 3 and 4, ahead of the ones appended
  // below.
  options.insert(options.begin(), EditorDropdownHeaderOptionData(view));
  options.insert(options.begin() + 1, EditLabelEditorOptionData(view));
  options.insert(options.begin() + 2, ShowElementIDEditorOptionData(view));
  options.push_back(HideElementEditorOptionData(view));
  options.push_back(RemoveAllOverridesEditorOptionData(view));
  options.push_back(CutEditorOptionData(view));
  options.push_back(CopyEditorOptionData(view));
  if (view.data) {
    const UIData& record = *view.data;
    // The clipboard is tested while the list is built, so a list made before a copy must be
    // rebuilt for Paste to appear.
    if (UIDataCopier::CanPaste(typeid(record))) options.push_back(PasteEditorOptionData(view));
  }
  options.push_back(DuplicateEditorOptionData(view));
  options.push_back(DeleteEditorOptionData(view));
}

std::string UIViewEditOptions::HeaderLabel(const std::string& label) {
  // A label of 33 chars is kept whole, while one of 34 becomes 30 plus three dots, 33 in all. A
  // cut title is thus never longer than the longest uncut one.
  return label.size() > 33 ? label.substr(0, 30) + "..." : label;
}

// Puts a space before each capital, removes each "View", then trims the ends. "ResourceWindowView"
// becomes " Resource Window View", then " Resource Window " and finally "Resource Window". A name
// with nothing else in it, such as "View", gives an empty string.
std::string UIViewEditOptions::KindWords(const std::string& className) {
  std::string spaced;
  for (char c : className) {
    // The cast is needed because std::isupper is undefined for negative char values other than
    // EOF.
    if (std::isupper(static_cast<unsigned char>(c))) spaced += ' ';
    spaced += c;
  }
  for (size_t at = spaced.find("View"); at != std::string::npos; at = spaced.find("View"))
    spaced.erase(at, 4);
  const auto first = spaced.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = spaced.find_last_not_of(' ');
  return spaced.substr(first, last - first + 1);
}

std::string UIViewEditOptions::ViewClassName(const UIView& view) {
  if (const engine::TypeInfo* type = engine::Registry::Instance().Find(typeid(view)))
    return std::string(type->name());
  return "UIView";
}

std::shared_ptr<OptionData> UIViewEditOptions::EditorDropdownHeaderOptionData(UIView& view,
                                                                              std::string label) {
  // Without a label and without a record, the first line of the title stays empty and only the
  // kind is shown.
  if (label.empty() && view.data) label = view.data->label();
  auto option = std::make_shared<OptionData>();
  option->text = HeaderLabel(label) + "\n<size=11>" + KindWords(ViewClassName(view)) + "</size>";
  return option;
}

std::shared_ptr<OptionData> UIViewEditOptions::EditLabelEditorOptionData(UIView& view) {
  auto held = Hold(view);
  return Option("Edit Label", FontAwesomeSolidEnum::PENCIL_ALT, [held] {
    if (!held || !held->data) return;
    DialogManager::ShowPrompt(
        "Label Text",
        [held](std::string text) {
          // Tested again because the view or its record may have gone while the prompt was open.
          if (!held || !held->data) return;
          held->data->label(text);
          // The record is changed first, then the view is told to refresh its label.
          held->SetLabel();
        },
        held->data->label(), "Save", "Edit Label", Icon(FontAwesomeSolidEnum::PENCIL_ALT), {},
        "Cancel");
  });
}

std::shared_ptr<OptionData> UIViewEditOptions::ShowElementIDEditorOptionData(UIView& view) {
  auto held = Hold(view);
  return Option("Show Element ID", FontAwesomeSolidEnum::CODE, [held] {
    if (!held || !held->data) return;
    // "Copy ID" puts the id on the clipboard, for pasting into a field (Ctrl+V).
    const std::string id = held->data->id;
    // The alert's action captures the id by value, so copying it works even if the view is deleted
    // while the alert is open.
    DialogManager::ShowAlert(
        id, [id] { engine::Host::clipboard().SetText(id); }, "Copy ID", "Element ID",
        Icon(FontAwesomeSolidEnum::CODE));
  });
}

std::shared_ptr<OptionData> UIViewEditOptions::HideElementEditorOptionData(UIView& view) {
  auto held = Hold(view);
  return Option("Hide Element", FontAwesomeSolidEnum::EYE_SLASH, [held] {
    if (!held || !held->data) return;
    // This is a toggle: choosing the option on a hidden element shows it again, although the
    // option's text stays the same.
    held->data->hidden(!held->data->hidden());
    held->SetHidden();
  });
}

std::shared_ptr<OptionData> UIViewEditOptions::RemoveAllOverridesEditorOptionData(UIView& view) {
  auto held = Hold(view);
  return Option("Remove All Overrides", FontAwesomeSolidEnum::SYNC_ALT, [held] {
    if (held && held->data) held->data->DeleteAllOverridePropertyData();
  });
}

std::shared_ptr<OptionData> UIViewEditOptions::CutEditorOptionData(UIView& view) {
  auto held = Hold(view);
  return Option("Cut", FontAwesomeSolidEnum::CUT, [held] {
    if (!held || !held->data) return;
    // The question uses the label as it is when the option is chosen, not when the menu was built.
    // Nothing reaches the clipboard until the user confirms.
    DialogManager::ShowAlert(
        "Are you sure you want to cut " + held->data->label() + "?",
        [held] {
          if (held) UIViewCopier::Cut(held.get());
        },
        "Cut", "Cut", Icon(FontAwesomeSolidEnum::CUT), {}, "Cancel");
  });
}

std::shared_ptr<OptionData> UIViewEditOptions::AudioURLEditorOptionData(UIView& view) {
  auto held = Hold(view);
  return Option("Edit Audio URL", FontAwesomeSolidEnum::AUDIO_DESCRIPTION, [held] {
    if (!held || !held->data) return;
    std::string url;
    // The prompt starts empty when the record has no audio entry or the entry has no url.
    if (auto audio = held->data->GetPropertyData<AudioPropertyData>(); audio && audio->url)
      url = *audio->url;
    DialogManager::ShowPrompt(
        "Edit Audio URL",
        [held](std::string text) {
          if (!held || !held->data) return;
          held->data->SetPropertyData(std::make_shared<AudioPropertyData>("", std::move(text)));
        },
        url, "Save", "Edit Audio URL", Icon(FontAwesomeSolidEnum::AUDIO_DESCRIPTION), {}, "Cancel");
  });
}

std::shared_ptr<OptionData> UIViewEditOptions::EditIconURLEditorOptionData(UIView& view) {
  auto held = Hold(view);
  auto icon = FontAwesomeRegularHelper::GetIcon(FontAwesomeRegularEnum::FILE_IMAGE);
  // Built directly because Option() takes only icons of the solid set, and this one comes from the
  // regular set. The same icon is captured for the prompt.
  return std::make_shared<OptionData>("Edit Icon URL", icon, [held, icon] {
    if (!held || !held->data) return;
    DialogManager::ShowPrompt(
        "URL",
        [held](std::string text) {
          if (held && held->data) held->data->iconURL(text);
        },
        held->data->iconURL(), "Save", "Edit Icon URL", icon, {}, "Cancel");
  });
}

std::shared_ptr<OptionData> UIViewEditOptions::CopyEditorOptionData(UIView& view) {
  auto held = Hold(view);
  return Option("Copy", FontAwesomeSolidEnum::CLIPBOARD, [held] {
    if (held) UIViewCopier::CopyToClipboard(held.get());
  });
}

std::shared_ptr<OptionData> UIViewEditOptions::PasteEditorOptionData(UIView& view) {
  auto held = Hold(view);
  return Option("Paste", FontAwesomeSolidEnum::CLIPBOARD, [held] {
    // Overwrites this view's own properties; it does not add a child.
    if (held) UIViewCopier::PasteOverwrite(held.get());
  });
}

std::shared_ptr<OptionData> UIViewEditOptions::DuplicateEditorOptionData(UIView& view) {
  auto held = Hold(view);
  return Option("Duplicate", FontAwesomeSolidEnum::CLONE, [held] {
    // True includes the children, so the whole subtree is duplicated.
    if (held) UIViewCopier::Duplicate(held.get(), true);
  });
}

std::shared_ptr<OptionData> UIViewEditOptions::DeleteEditorOptionData(UIView& view) {
  auto held = Hold(view);
  return Option("Delete", FontAwesomeSolidEnum::TRASH, [held] {
    if (!held || !held->data) return;
    DialogManager::ShowAlert(
        "Are you sure you want to delete " + held->data->label() + "?",
        [held] {
          // Unlike Cut, this leaves the clipboard as it was.
          if (held) held->Delete();
        },
        "Delete", "Delete", Icon(FontAwesomeSolidEnum::TRASH), {}, "Cancel");
  });
}

std::shared_ptr<OptionData> UIViewEditOptions::AddChildElementEditorOptionData(
    engine::Delegate<> action) {
  return Option("Add Child Element", FontAwesomeSolidEnum::PLUS, std::move(action));
}

void UIViewEditOptions::MoveChild(UIView& parent, UIView& child, int newIndex) {
  if (!parent.data) return;
  // The view must move before the sort, which reads the sibling positions.
  child.transform()->SetSiblingIndex(newIndex);
  // Child records in the order of their views among their siblings; records without a
  // view keep their place after those with one.
  std::vector<UIDataPtr> records = parent.data->children();
  // Views without a record's position sort as 1 << 30, behind any realistic index, and the stable
  // sort keeps such records in their former order. If the views now stand as C, A, B and record D
  // is not drawn, the ids become C, A, B, D. Entries must not be null, since both the comparison
  // and the id loop dereference them.
  std::stable_sort(records.begin(), records.end(), [](const UIDataPtr& a, const UIDataPtr& b) {
    const int ia =
        a->resourceElement ? a->resourceElement->transform()->GetSiblingIndex() : 1 << 30;
    const int ib =
        b->resourceElement ? b->resourceElement->transform()->GetSiblingIndex() : 1 << 30;
    return ia < ib;
  });
  std::vector<std::string> ids;
  ids.reserve(records.size());
  for (const auto& record : records)
    ids.push_back(record->id);
  parent.data->childrenIDs = std::move(ids);
  parent.data->ClearChildAssessables();
}

void UIViewEditOptions::Move(UIView& child, int newIndex) {
  // Does nothing for a view without a parent view.
  if (UIView* parent = child.parent()) MoveChild(*parent, child, newIndex);
}

void UIViewEditOptions::OnPointerEnter(UIView& target) {
  DraggingWindowElement* drag = DraggingWindowElement::Instance();
  if (drag == nullptr || drag->draggedView() == nullptr) return;
  UIView* dragged = drag->draggedView();
  // Hovering over the dragged view itself is no move, and both views need records for their
  // parents to be compared.
  if (dragged == &target || !dragged->data || !target.data) return;
  UIDataPtr parent = dragged->data->parent();
  // The null test matters: two records without a parent would otherwise compare equal and pass as
  // siblings.
  if (!parent || parent != target.data->parent()) return;
  drag->MoveTo(target.transform()->GetSiblingIndex());
}

}  // namespace Quorvanta::UI::ResourceUI
