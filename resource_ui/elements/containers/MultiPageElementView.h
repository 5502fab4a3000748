#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "resource_ui/views/IUIViewGroup.h"
#include "resource_ui/views/UIView.h"
#include "ui/style/OptionData.h"

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
class Transform;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

class MultiPageElementTabButton;

// The view of a multi-page container: a tab bar (up to eight pages, the last removable)
// over the page content, which shows the same children on every page and fades in anew
// when a page is chosen.
class MultiPageElementView : public UIView, public IUIViewGroup {
 public:
  QV_CLONEABLE(MultiPageElementView)

  static constexpr const char* pageContentRoute = "Content/Content";
  static constexpr const char* tabButtonsParentRoute = "TabButtons";
  static constexpr const char* addPageButtonRoute = "AddPage";
  static constexpr const char* deletePageButtonRoute = "DeletePage";
  static constexpr int kMaxPages = 8;
  static constexpr float kTabHeight = 30.0f;
  static constexpr float kTabGap = 2.0f;
  static constexpr float kPageButtonWidth = 25.0f;

  engine::Ref<engine::CanvasGroup> pageContent;
  int32_t pageContentTween = -1;
  engine::Ref<engine::Transform> tabButtonsParent;
  std::vector<engine::Ref<MultiPageElementTabButton>> tabButtons;
  engine::Ref<engine::Button> addPageButton;
  engine::Ref<engine::Button> deletePageButton;
  int currentPage = -1;
  float verticalSpacing = 2.0f;

  // "Multi Page Container": adds a new container under the parent view.
  static std::shared_ptr<OptionData> AddAsChildElementOption(UIView* parent,
                                                             engine::Transform* contentParent);

  // Binds the parts, makes page 1, draws the children into the page content, then
  // switches the first tab on.
  void Draw(std::shared_ptr<UIData> record) override;
  // A new last tab, not selected.
  void AddPage();
  // Removes the last tab; when it was the shown one, the one before it is selected first.
  void DeletePage();
  // Shows the page: fades the content in anew and tells every question inside.
  void SelectPage(int page);
  // The add button shows below eight tabs, the delete button above one.
  void AddRemoveButtons();
  // Tabs left to right 2 apart, then the delete and add buttons, 25 wide each.
  void SetTabLayout();
  // Relabels every tab from the record's prefix.
  void SetPageLabels();

  // On the first switch into edit mode, makes the "Add Element To Page" button in the page.
  void OnAdminEditMode(bool on) override;
  OptionDataList EditorOptions();
  void SetLayoutHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutVertical() override;

  UIView* resourceElement() override { return this; }
  std::function<void(bool)>& onUIViewGroupVisibilityChanged() override { return visibility_; }
  void SetDirty() override { UIView::SetDirty(); }

  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  engine::Transform* contentNode() const;
  // The placement of the edit-mode add button, when made.
  engine::RectTransform* AddButtonRect() const;
  std::function<void(bool)> visibility_;
};

}  // namespace Quorvanta::UI::ResourceUI
