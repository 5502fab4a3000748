#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "resource_ui/elements/containers/CategoryView.h"
#include "resource_ui/views/IUIViewGroup.h"

namespace engine {
class Button;
class Canvas;
class CanvasGroup;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

class CategoryDropdownPageOption;

// A category dropdown: a 40-unit header naming the shown page; a click unrolls the list of
// pages (with their completion marks) over the window, choosing one shows it below the
// header. The pages are drawn beside the dropdown in its container and placed by it.
class CategoryDropdownView : public CategoryView, public IUIViewGroup {
 public:
  QV_CLONEABLE(CategoryDropdownView)

  static constexpr const char* categoryDropdownButtonRoute = "CategoryDropdown";
  static constexpr const char* headerTextRoute = "Header/Text";
  static constexpr const char* dropdownRoute = "Dropdown";
  static constexpr const char* dropdownScrollRectRoute = "Scroll View";
  static constexpr const char* kLoadingText = "Loading ...";
  static constexpr float kHeaderHeight = 40.0f;
  static constexpr float kRowHeight = 45.0f;

  engine::Ref<engine::Button> categoryDropdown;
  engine::Ref<engine::Text> headerText;
  engine::Ref<engine::RectTransform> dropdownRectTransform;
  engine::Ref<engine::Canvas> dropdownCanvas;
  engine::Ref<engine::CanvasGroup> dropdownCanvasGroup;
  engine::Ref<engine::ScrollRect> dropdownScrollRect;
  std::vector<engine::Ref<CategoryDropdownPageOption>> pageOptions;
  engine::Ref<CategoryPageView> currentPage;
  bool show = false;

  // "Category/Dropdown": adds a new dropdown under the parent view.
  static std::shared_ptr<OptionData> AddAsChildElementOption(UIView* parent,
                                                             engine::Transform* contentParent);

  void Draw(std::shared_ptr<UIData> record) override;
  // One row per child page that has none yet, in child order.
  void UpdateDropdownOptions();
  // Opens (rows refreshed, pages hidden, window blocked) or closes the list.
  void Show(bool open);
  // The list's height: 45 per row + 5, at least 50, at most the window's height - 80,
  // never below 0.
  float CalculateDropdownHeight() const;
  // Makes the page current and closes the list.
  void SelectPage(CategoryPageView* page);
  // The row of the page, or null.
  CategoryDropdownPageOption* OptionOf(const CategoryPageView* page) const;

  void RemoveCategoryPage(CategoryPageView* page) override;
  void OnAdminEditMode(bool on) override;
  OptionDataList EditorOptions() override;
  // The page moves among the records and its row to the same place in the list.
  void MoveChild(UIView& child, int newIndex);
  void SetLayoutHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutVertical() override;

  UIView* resourceElement() override { return this; }
  std::function<void(bool)>& onUIViewGroupVisibilityChanged() override { return visibility_; }
  void SetDirty() override { WindowElementView::SetDirty(); }

  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  std::vector<CategoryPageView*> LivePages() const;
  std::vector<UIView*> ActivePages() const;
  void ShowLabelsPrompt();
  void ShowHidePagesDialog();

  std::function<void(bool)> visibility_;
  int32_t fadeTween_ = -1;
  int32_t heightTween_ = -1;
  int32_t offsetTween_ = -1;
};

}  // namespace Quorvanta::UI::ResourceUI
