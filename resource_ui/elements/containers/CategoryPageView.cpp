/*
 * Runs one page of a category view as an element group whose visibility is decided by the view it
 * registers with. Draw registers the page, which hides it; SetActive later shows it and draws the
 * children that have no view yet. The overrides for admin mode and hidden state let the base class
 * work and then put the earlier active state back. OnDestroy undoes the registration.
 */
#include "resource_ui/elements/containers/CategoryPageView.h"

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "platform/AdminController.h"
#include "resource_ui/EditorWindowElementDropdown.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/ActionObjectPropertyData.h"
#include "resource_ui/elements/WindowElementData.h"
#include "resource_ui/elements/containers/CategoryDropdownData.h"
#include "resource_ui/elements/containers/CategoryView.h"
#include "resource_ui/elements/inputs/AddOnEditors.h"
#include "resource_ui/views/ResourceElementBaseExtensions.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(CategoryPageView) {
  engine::RegisterClass<CategoryPageView>("Quorvanta.UI.ResourceUI.CategoryPageView", kSystemModule,
                                          registry);
}

std::shared_ptr<OptionData> CategoryPageView::AddAsChildElementOption(
    UIView* parent, engine::Delegate<> afterAdding) {
  engine::Ref<UIView> into(parent);
  return std::make_shared<OptionData>("Add Category Page", nullptr, [into, afterAdding] {
    if (!into) return;
    ResourceElementBaseExtensions::AddAsChildElement(
        into.get(), std::make_shared<CategoryPageData>(), into->transform()->parent());
    if (afterAdding) afterAdding();
  });
}

// Null while the page has no data or no parent record, and when the parent's view is missing or
// not a CategoryView.
CategoryView* CategoryPageView::categoryView() const {
  if (!data) return nullptr;
  UIDataPtr up = data->parent();
  return up ? dynamic_cast<CategoryView*>(up->resourceElement.get()) : nullptr;
}

void CategoryPageView::Draw(std::shared_ptr<UIData> record) {
  ResourceElementGroupView::Draw(std::move(record));
  // Looked up after the base draw because categoryView() reads the page's data.
  registeredWith_ = categoryView();
  if (CategoryView* dropdown = registeredWith_.get()) dropdown->AddCategoryPage(this);
}

void CategoryPageView::SetActive(bool active) {
  sceneObject()->SetActive(active);
  if (!active || !data) return;
  // Runs on each showing, but isDrawn() keeps finished children from being drawn twice. Hiding
  // returns earlier and leaves the children as they are.
  for (const auto& child : data->children()) {
    if (!child->isDrawn()) child->Draw(contentParent.get(), true);
  }
  SetActiveChildrenDirtyRecursively();
  SetUIViewGroupDirty();
  if (auto* element = dynamic_cast<WindowElementData*>(data.get())) {
    if (auto goals = element->actionObject()) goals->TransitionToExpectedState();
  }
}

void CategoryPageView::OnAdminEditMode(bool on) {
  // Saved because the base call may change it: a page the dropdown keeps hidden must not appear
  // when the mode switches.
  const bool wasActive = sceneObject()->activeSelf();
  ResourceElementGroupView::OnAdminEditMode(on);
  sceneObject()->SetActive(wasActive);
  if (editorDropdown) editorDropdown->sceneObject()->SetActive(on);
  // The group's "+" button stays after the page's elements.
  if (addChildElementButton) addChildElementButton->transform()->SetAsLastSibling();
  if (auto* content = dynamic_cast<engine::RectTransform*>(contentParent.get())) {
    // The left edge moves in by 30 units while editing and back to 0 afterwards; y is carried over
    // unchanged.
    auto offset = content->offsetMin();
    offset.x = on ? 30.0f : 0.0f;
    content->offsetMin(offset);
  }
}

void CategoryPageView::SetHidden() {
  const bool wasActive = sceneObject()->activeSelf();
  ResourceElementGroupView::SetHidden();
  sceneObject()->SetActive(wasActive);
}

OptionDataList CategoryPageView::EditorOptions() {
  OptionDataList list = ResourceElementGroupView::EditorOptions();
  list.options.push_back(AddOnEditors::SetActionObjectEditorOptionData(*this));
  return list;
}

void CategoryPageView::OnDestroy() {
  // The call is virtual, so a CategoryDropdownView also destroys the page's row and forgets it as
  // current page. An empty reference means there is no dropdown left to tell.
  if (CategoryView* dropdown = registeredWith_.get()) dropdown->RemoveCategoryPage(this);
  registeredWith_.reset();
  ResourceElementGroupView::OnDestroy();
}

}  // namespace Quorvanta::UI::ResourceUI
