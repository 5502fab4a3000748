#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "ui/dialogs/DialogOptionRows.h"
#include "ui/dialogs/DialogPickers.h"
#include "ui/dialogs/DialogSimpleList.h"

namespace Quorvanta::Electrical {
class Locale;
class SystemController;
}  // namespace Quorvanta::Electrical

namespace Quorvanta::UI::ResourceUI {

// The dialog with which an author points at one node of the loaded electrical model. The
// node is named by its index path; the dialog shows one row per level of the path, and a
// click on a row lists the nodes that can stand at that level ("Use parent" ends the path
// at the level above). It reads the scene's model and changes nothing in it.
//
// A model without top-level nodes shows no rows and "OK" does nothing; an initial path that
// names no node is cut to its longest prefix that does (at least the first node).
class DialogLocalePicker : public UI::DialogLocalePicker {
 public:
  using UI::DialogLocalePicker::Initialize;
  static constexpr const char* kUseParent = "Use parent";

  // The rows shown: row k for level k of the path.
  std::vector<engine::Ref<DialogSimpleOption>> selectors;
  // The level whose list was opened last.
  int32_t currentSelector = 0;
  // The choice list opened last (none once it closed).
  engine::Ref<DialogSimpleList> openList;
  engine::Delegate<> onDismiss;
  // The dialog's size as laid out in its template; every Initialize restores it.
  engine::Vector2 m_InitialSize;

  // Adds the picker to ShowLocalePicker's dialog objects.
  static void Install();

  void Initialize(engine::Delegate<std::vector<int32_t>> onSelected,
                  std::vector<int32_t> initSelections,
                  engine::Delegate<> onDismissed = {}) override;
  // Hands the current path to the select callback (not without a model node to name).
  void OnSelect();
  void OnDismiss();
  void AffirmativeButtonClicked() override;
  void DismissiveButtonClicked() override;

  // Adds the row of level `index` showing child position `selected` (-1: "Use parent").
  DialogSimpleOption* CreateSelector(int32_t index, int32_t selected);
  // Opens the choice list of level `index`.
  void ExpandSelector(int32_t index);
  // Applies option `i` of the open list to level currentSelector.
  void ItemSelected(int32_t i);
  // Removes every row below level currentSelector.
  void DestroySelector();

  // The texts of the rows, top first.
  std::vector<std::string> RowTexts() const;
  bool okEnabled() const;

  void CalculateLayoutInputHorizontal() override;
  void SetLayoutHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutVertical() override;

 private:
  Electrical::SystemController* Model() const;
  const std::vector<std::shared_ptr<Electrical::Locale>>& TopLevel() const;
  // The node the first `count` entries of the path name, or null.
  std::shared_ptr<Electrical::Locale> NodeAt(size_t count) const;
  // The option texts of level `index`.
  std::vector<std::string> Options(int32_t index) const;
  bool HasChildren(size_t count) const;

  bool sizeRecorded_ = false;
};

}  // namespace Quorvanta::UI::ResourceUI
