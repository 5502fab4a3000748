#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/Delegate.h"
#include "ui/style/OptionData.h"

namespace Quorvanta::UI::ResourceUI {

class UIView;

// The edit options of a drawn view of the authored UI, as its edit handle lists them in
// admin edit mode, and the reorder of siblings by drag.
class UIViewEditOptions {
 public:
  // Options a view kind adds between "Show Element ID" and "Hide Element".
  using KindOptions = std::function<void(UIView&, OptionDataList&)>;
  static void RegisterKindOptions(std::type_index viewKind, KindOptions add);

  // Rebuilds `list`: title, "Edit Label", "Show Element ID", the kind's options, "Hide
  // Element", "Remove All Overrides", "Cut", "Copy", "Paste" (only for a clipboard record of
  // exactly the record's kind), "Duplicate", "Delete".
  static void EditorOptions(UIView& view, OptionDataList& list);

  // The title: the label (the record's when empty; over 33 characters cut to 30 and "..."),
  // then the view's kind in words in small type. No icon, no action.
  static std::shared_ptr<OptionData> EditorDropdownHeaderOptionData(UIView& view,
                                                                    std::string label = {});
  static std::string HeaderLabel(const std::string& label);
  // "ResourceWindowView" -> "Resource Window".
  static std::string KindWords(const std::string& className);
  // The registered class name of the view ("ResourceWindowView").
  static std::string ViewClassName(const UIView& view);

  static std::shared_ptr<OptionData> EditLabelEditorOptionData(UIView& view);
  static std::shared_ptr<OptionData> ShowElementIDEditorOptionData(UIView& view);
  static std::shared_ptr<OptionData> HideElementEditorOptionData(UIView& view);
  static std::shared_ptr<OptionData> RemoveAllOverridesEditorOptionData(UIView& view);
  // "Edit Audio URL": a prompt filled with the url of the record's audio entry; Save stores
  // a new audio entry with the empty key and the entered url.
  static std::shared_ptr<OptionData> AudioURLEditorOptionData(UIView& view);
  // "Edit Icon URL": a prompt "URL" filled with the record's icon URL; Save stores the
  // entered URL as the record's icon, which redraws the drawn icon.
  static std::shared_ptr<OptionData> EditIconURLEditorOptionData(UIView& view);
  static std::shared_ptr<OptionData> CutEditorOptionData(UIView& view);
  static std::shared_ptr<OptionData> CopyEditorOptionData(UIView& view);
  static std::shared_ptr<OptionData> PasteEditorOptionData(UIView& view);
  static std::shared_ptr<OptionData> DuplicateEditorOptionData(UIView& view);
  static std::shared_ptr<OptionData> DeleteEditorOptionData(UIView& view);
  static std::shared_ptr<OptionData> AddChildElementEditorOptionData(engine::Delegate<> action);

  // Moves the child's view to `newIndex` among its siblings, then rebuilds the parent
  // record's child ids from the child records in the order of their views.
  static void MoveChild(UIView& parent, UIView& child, int newIndex);
  // Moves a view among its siblings through the view of its parent record.
  static void Move(UIView& child, int newIndex);
  // The reorder while a drag lasts: when the dragged view and `target` are children of
  // the same parent record, the dragged view moves to the target's position.
  static void OnPointerEnter(UIView& target);
};

}  // namespace Quorvanta::UI::ResourceUI
