/*
 * Registers the dropdown and page record kinds and turns such records into views. Each Draw copies
 * a template under contentParent, makes sure it carries the view component and hands the record to
 * it. Only the page draws its child records here; the dropdown's Draw does not touch its pages.
 */
#include "resource_ui/elements/containers/CategoryDropdownData.h"

#include "engine/core/SceneObject.h"
#include "platform/AdminController.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/elements/containers/CategoryDropdownView.h"
#include "resource_ui/elements/containers/CategoryPageView.h"
#include "resource_ui/elements/containers/ContainerTemplates.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
// The constant exists so that both kinds are registered during static initialisation, without an
// explicit call.
const bool registered = [] {
  UIDataFormat::RegisterRecordKind<CategoryDropdownData>("CategoryDropdownData");
  UIDataFormat::RegisterRecordKind<CategoryPageData>("CategoryPageData");
  return true;
}();

template <class View>
View* MakeView(engine::SceneObject* made) {
  auto* view = made->GetComponent<View>();
  return view ? view : made->AddComponent<View>();
}
}  // namespace

CategoryDropdownView* CategoryDropdownData::dropdownView() const {
  return dynamic_cast<CategoryDropdownView*>(resourceElement.get());
}

void CategoryDropdownData::Draw() {
  if (isDrawn()) return;
  engine::SceneObject* made =
      ContainerTemplates::Instantiate(ContainerTemplates::kCategoryDropdown, contentParent.get());
  if (made == nullptr) return;
  auto* view = MakeView<CategoryDropdownView>(made);
  // Set before the view draws, so dropdownView() already finds the view during that call.
  resourceElement = view;
  view->Draw(shared_from_this());
  view->OnAdminEditMode(AdminEditMode());
}

CategoryPageView* CategoryPageData::pageView() const {
  return dynamic_cast<CategoryPageView*>(resourceElement.get());
}

void CategoryPageData::Draw() {
  if (isDrawn()) return;
  engine::SceneObject* made =
      ContainerTemplates::Instantiate(ContainerTemplates::kCategoryPage, contentParent.get());
  if (made == nullptr) return;
  auto* view = MakeView<CategoryPageView>(made);
  resourceElement = view;
  view->Draw(shared_from_this());
  // The children are placed under the page's contentParent, so the page's own view is drawn first.
  for (const auto& child : children())
    child->Draw(view->contentParent.get(), false);
  view->OnAdminEditMode(AdminEditMode());
}

}  // namespace Quorvanta::UI::ResourceUI
