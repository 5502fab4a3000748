/*
 * Ties a scene object to its record and keeps visibility, label, edit handle and layout marking in
 * step with it. Links between views are not stored but read through the records, each of which
 * refers to its own view, so a record that is not drawn has no place in the view tree. Draw comes
 * first because it supplies the record and the canvas group that the other methods test for.
 * Changes that affect layout end in SetDirty, which queues the view for a rebuild unless it is
 * hidden or inactive.
 */
#include "resource_ui/views/UIView.h"

#include <algorithm>
#include <set>
#include <unordered_set>
#include <vector>

#include "core/DBug.h"
#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "platform/AdminController.h"
#include "resource_ui/EditorWindowElementDropdown.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/views/IUIViewGroup.h"
#include "resource_ui/views/ResourceElementBaseExtensions.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(UIView) {
  engine::RegisterClass<UIView>("Quorvanta.UI.ResourceUI.UIView", kSystemModule, registry);
}

void UIView::Draw(std::shared_ptr<UIData> record) {
  data = std::move(record);
  auto* group = GetComponent<engine::CanvasGroup>();
  if (group == nullptr) group = sceneObject()->AddComponent<engine::CanvasGroup>();
  canvasGroup_ = group;
  if (UIRootLoader* loader = UIRootLoader::Instance()) loader->RegisterResourceElement(this);
  // Draw may run again on the same view; the test keeps it from subscribing twice.
  if (editModeListener_.empty()) {
    // Bound to this view: the subscription ends when the view is destroyed.
    editModeListener_ = engine::Delegate<bool>(this, [this](bool on) { OnAdminEditMode(on); });
    AdminController::Instance()->onAdminEditMode.AddListener(editModeListener_);
  }
  SetHidden();
  SetUpEditorDropdown();
}

void UIView::OnPointerEnter(engine::PointerEventData&) {
  UIViewEditOptions::OnPointerEnter(*this);
}

void UIView::SetUpEditorDropdown() {
  if (!editorDropdown) {
    // A handle already present under this name, for example one from a template, is completed with
    // whatever it lacks instead of being doubled.
    engine::Transform* slot = transform()->Find(editorDropdownRoute);
    engine::SceneObject* handleObject =
        slot != nullptr ? slot->sceneObject()
                        : engine::SceneObject::Create(editorDropdownRoute, transform());
    if (handleObject->GetComponent<engine::RectTransform>() == nullptr)
      handleObject->AddComponent<engine::RectTransform>();
    // A clear strip the pointer's casts hit, so that the handle takes clicks and drags.
    if (handleObject->GetComponent<engine::Graphic>() == nullptr)
      handleObject->AddComponent<engine::Image>()->color(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    auto* handle = handleObject->GetComponent<EditorWindowElementDropdown>();
    if (handle == nullptr) handle = handleObject->AddComponent<EditorWindowElementDropdown>();
    handle->Initialize(this);
    editorDropdown = handle;
  }
  if (auto* rect = dynamic_cast<engine::RectTransform*>(editorDropdown->transform())) {
    // Anchored to the left edge over the full height: 20 wide, with both vertical offsets at 0 so
    // that it follows the view's height.
    rect->anchorMin(engine::Vector2(0.0f, 0.0f));
    rect->anchorMax(engine::Vector2(0.0f, 1.0f));
    rect->SetInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Left, 0.0f, 20.0f);
    rect->offsetMin(engine::Vector2(rect->offsetMin().x, 0.0f));
    rect->offsetMax(engine::Vector2(rect->offsetMax().x, 0.0f));
  }
  // The listener hears only changes of the mode, so the current one is applied here by hand.
  OnAdminEditMode(AdminEditMode());
}

void UIView::SetLabel() {
  if (!data) return;
  sceneObject()->name(data->label() + " (Quorvanta.UI.ResourceUI." + UIDataFormat::KindName(*data) +
                      ")");
  SetUIViewGroupDirty();
  SetDirty();
}

void UIView::SetLocked() {
  if (data && canvasGroup_) canvasGroup_->interactable(!data->isAnswerDependentLocked);
}

void UIView::Delete() {
  ResourceElementBaseExtensions::Delete(data);
  if (UIRootLoader* loader = UIRootLoader::Instance()) loader->DeregisterResourceElement(this);
  StopListeningToEditMode();
}

void UIView::OnAdminEditMode(bool adminEditMode) {
  if (!data) return;
  // Edit mode also shows hidden records, so that they can still be reached and changed.
  sceneObject()->SetActive(adminEditMode || !data->hidden());
  if (editorDropdown) editorDropdown->sceneObject()->SetActive(adminEditMode);
  if (addChildElementButton) addChildElementButton->sceneObject()->SetActive(adminEditMode);
  SetDirty();
}

std::vector<UIView*> UIView::activeChildren() const {
  std::vector<UIView*> result;
  const bool editing = AdminEditMode();
  if (!data) return result;
  data->ForEachChild([&result, editing](const UIDataPtr& record) {
    // The drawn test comes first because the view is used without a null check below.
    if (!record || !record->isDrawn()) return;
    UIView* child = record->resourceElement.get();
    if (editing || (child->data && !child->data->isHiddenInPass())) result.push_back(child);
  });
  return result;
}

IUIViewGroup* UIView::uiViewGroup() const {
  return ResourceElementBaseExtensions::GetUIViewGroupInParent(this);
}

void UIView::SetUIViewGroupDirty() {
  // Starts with this view, so a chain of groups that leads back to it, or to a group already met,
  // ends there instead of running forever.
  std::set<const UIView*> seen{this};
  for (IUIViewGroup* group = uiViewGroup(); group != nullptr;) {
    group->SetDirty();
    UIView* view = group->resourceElement();
    if (view == nullptr || !seen.insert(view).second) break;
    group = view->uiViewGroup();
  }
}

void UIView::SetActiveChildrenDirtyRecursively() {
  SetDirty();
  for (UIView* child : ResourceElementBaseExtensions::GetActiveChildrenUIViewsRecursively(this))
    child->SetDirty();
}

void UIView::StopListeningToEditMode() {
  if (editModeListener_.empty()) return;
  if (AdminController* admin = AdminController::Instance())
    admin->onAdminEditMode.RemoveListener(editModeListener_);
  // An empty listener makes a second call do nothing and lets a later Draw subscribe again.
  editModeListener_ = nullptr;
}

void UIView::SetHidden() {
  if (!data) return;
  // The half alpha matters in edit mode, where a hidden record stays active and appears dimmed.
  if (canvasGroup_) canvasGroup_->alpha(data->hidden() ? 0.5f : 1.0f);
  sceneObject()->SetActive(!data->isHidden() || AdminEditMode());
  SetDirty();
}

// Null for a root and also when the parent record has no view at present.
UIView* UIView::parent() const {
  if (!data) return nullptr;
  auto up = data->parent();
  return up ? up->resourceElement.get() : nullptr;
}

std::vector<UIView*> UIView::children() const {
  std::vector<UIView*> result;
  if (!data) return result;
  data->ForEachChild([&result](const UIDataPtr& child) {
    if (child && child->isDrawn()) result.push_back(child->resourceElement.get());
  });
  return result;
}

// Counts the views above this one: 0 for a root, 2 for a grandchild. In a loop of A and B,
// starting from A, B raises the depth to 1 and meeting A again stops the walk, so the result is 1.
int UIView::layoutPriority() const {
  // Every view of a pass asks this; chains are short, so the views met are searched in a
  // plain list, and a set takes over only for a long chain.
  constexpr size_t kShortChain = 32;
  std::vector<const UIView*> met{this};
  std::unordered_set<const UIView*> metLong;
  const auto firstMeeting = [&met, &metLong](const UIView* view) {
    if (metLong.empty()) {
      if (std::find(met.begin(), met.end(), view) != met.end()) return false;
      met.push_back(view);
      // At the 33rd view all those met so far are copied into the set, which from then on does the
      // checking alone; without the copy a loop back to an early view would be noticed later.
      if (met.size() > kShortChain) metLong.insert(met.begin(), met.end());
      return true;
    }
    return metLong.insert(view).second;
  };
  int depth = 0;
  for (const UIView* up = parent(); up != nullptr; up = up->parent()) {
    if (!firstMeeting(up)) {
      // Shared by all views, so a loop is reported once per run and not on each layout pass.
      static bool logged = false;
      if (!logged) {
        logged = true;
        DBUG(LogWarning("UI records \"" + (data ? data->id : std::string()) +
                        "\" and its parents form a loop; its depth stops there"));
      }
      break;
    }
    ++depth;
  }
  return depth;
}

void UIView::SetDirty() {
  // An inactive view is not queued, which is why OnAdminEditMode and SetHidden set the active
  // state before calling this.
  if (!data || data->isHiddenInPass() || !sceneObject()->activeInHierarchy()) return;
  UIRootLoader::MarkUIViewForRebuild(this);
}

void UIView::RemapRefs(const engine::RefRemap& remap) {
  UIBehaviour::RemapRefs(remap);
  remap(contentParent);
  remap(canvasGroup_);
  remap(editorDropdown);
  remap(addChildElementButton);
}

void UIView::OnDestroy() {
  // The edit-mode listener is bound to this view and ends with it.
  UIRootLoader::RemoveUIViewForRebuild(this);
  if (UIRootLoader* loader = UIRootLoader::Instance()) loader->DeregisterResourceElement(this);
  // The record may already be bound to a newer view, and that link must survive the end of this
  // one.
  if (data && data->resourceElement.get() == this) data->resourceElement.reset();
}

}  // namespace Quorvanta::UI::ResourceUI
