#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "resource_ui/elements/WindowElementView.h"

namespace Quorvanta::UI::ResourceUI {

class CategoryPageView;

// The base of views that show one of their registered pages at a time.
class CategoryView : public WindowElementView {
 public:
  QV_CLONEABLE(CategoryView)

  // The registered pages; destroyed pages drop out when a page leaves.
  std::vector<engine::Ref<CategoryPageView>> categoryPages;

  // Registers the page once and hides it.
  virtual void AddCategoryPage(CategoryPageView* page);
  // A page that goes leaves the list at once.
  virtual void RemoveCategoryPage(CategoryPageView* page);
  // Shows the given page and hides every other; null hides them all.
  void ShowCategoryPage(CategoryPageView* page);

  void RemapRefs(const engine::RefRemap& remap) override;
};

}  // namespace Quorvanta::UI::ResourceUI
