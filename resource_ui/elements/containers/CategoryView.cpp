/*
 * Keeps a list of registered pages and makes at most one of them active on request. Pages enter
 * through AddCategoryPage during their draw and leave through RemoveCategoryPage when destroyed.
 */
#include "resource_ui/elements/containers/CategoryView.h"

#include <algorithm>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/reflect/TypeBuilder.h"
#include "resource_ui/elements/containers/CategoryPageView.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(CategoryView) {
  engine::RegisterClass<CategoryView>("Quorvanta.UI.ResourceUI.CategoryView", kSystemModule,
                                      registry);
}

void CategoryView::AddCategoryPage(CategoryPageView* page) {
  if (page == nullptr) return;
  const bool known = std::any_of(categoryPages.begin(), categoryPages.end(),
                                 [page](const auto& held) { return held.get() == page; });
  // Registering again adds no second entry but still hides the page.
  if (!known) categoryPages.emplace_back(page);
  page->SetActive(false);
}

void CategoryView::RemoveCategoryPage(CategoryPageView* page) {
  std::erase_if(categoryPages, [page](const auto& held) { return !held || held.get() == page; });
}

void CategoryView::ShowCategoryPage(CategoryPageView* page) {
  // Dead references go first, since the loops below call through the entries without a check.
  std::erase_if(categoryPages, [](const auto& held) { return !held; });
  // Hide first, then show: the shown page is laid out with the others already gone.
  for (const auto& held : categoryPages) {
    if (held.get() != page) held->SetActive(false);
  }
  if (page != nullptr) {
    // A page that is not registered is not shown, though the others have been hidden by then.
    for (const auto& held : categoryPages) {
      if (held.get() == page) page->SetActive(true);
    }
  }
}

void CategoryView::RemapRefs(const engine::RefRemap& remap) {
  WindowElementView::RemapRefs(remap);
  for (auto& page : categoryPages)
    remap(page);
}

}  // namespace Quorvanta::UI::ResourceUI
