#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/events/EventHandlers.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

class CategoryDropdownView;
class CategoryPageView;
class CategoryPageOptionHandle;

// The row of one page in a category dropdown's list: selects the page, shows a check mark
// once every question of the page is answered right and handed in, and carries a drag
// handle for reordering in the admin edit mode.
class CategoryDropdownPageOption : public engine::UIBehaviour, public engine::IPointerEnterHandler {
 public:
  QV_CLONEABLE(CategoryDropdownPageOption)

  static constexpr const char* pageTitleRoute = "Title";
  static constexpr const char* checkMarkRoute = "CheckMark";
  static constexpr const char* handleRoute = "ResourceUIEditorDropdown";

  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<CategoryPageView> page;
  engine::Ref<CategoryDropdownView> categoryDropdown;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::CanvasGroup> checkMark;
  engine::Ref<CategoryPageOptionHandle> editorDropdown;

  void Initialize(CategoryPageView* pageView, CategoryDropdownView* dropdown);
  // Title, hidden state and check mark from the page as it is now.
  void Show();
  // Shown when the page is not hidden or in the admin edit mode; half opaque when hidden.
  void SetHidden();
  void CheckProgress();
  void SelectPage();
  void OnAdminEditMode(bool on);
  // During an element drag of another row of the same dropdown, the drag moves here.
  void OnPointerEnter(engine::PointerEventData& eventData) override;

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void OnDestroy() override;

 private:
  engine::Delegate<bool> editModeListener_;
};

// The drag handle of a page row: dragging it reorders the pages.
class CategoryPageOptionHandle : public engine::UIBehaviour,
                                 public engine::IPointerClickHandler,
                                 public engine::IBeginDragHandler,
                                 public engine::IDragHandler,
                                 public engine::IEndDragHandler {
 public:
  QV_CLONEABLE(CategoryPageOptionHandle)

  engine::Ref<CategoryDropdownPageOption> dropdownOption;
  engine::Ref<engine::CanvasGroup> canvasGroup;

  void OnPointerClick(engine::PointerEventData&) override {}
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  void RemapRefs(const engine::RefRemap& remap) override;
};

}  // namespace Quorvanta::UI::ResourceUI
