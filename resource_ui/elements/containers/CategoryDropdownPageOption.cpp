/*
 * Runs one row of a category dropdown's page list and the handle that drags it. Initialize ties
 * the row to a page view and its dropdown; Show, SetHidden and CheckProgress then read the page's
 * record afresh on each call. In a drag, the handle starts the shared DraggingWindowElement, the
 * row under the pointer gives it a target index through MoveTo, and the delegate passed at the
 * start forwards an index to the dropdown's MoveChild.
 */
#include "resource_ui/elements/containers/CategoryDropdownPageOption.h"

#include "core/ActivityContext.h"
#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "platform/AdminController.h"
#include "resource_ui/DraggingWindowElement.h"
#include "resource_ui/UIData.h"
#include "resource_ui/elements/ElementGroupData.h"
#include "resource_ui/elements/PlacementEdit.h"
#include "resource_ui/elements/containers/CategoryDropdownView.h"
#include "resource_ui/elements/containers/CategoryPageView.h"

namespace Quorvanta::UI::ResourceUI {

// The registered names differ from the C++ ones: both types appear nested under
// CategoryDropdownView, and CategoryPageOptionHandle is registered as
// EditorWindowDropdownElementDropdown.
QV_REGISTER_TYPES(CategoryDropdownPageOption) {
  engine::RegisterClass<CategoryDropdownPageOption>(
      "Quorvanta.UI.ResourceUI.CategoryDropdownView+CategoryDropdownPageOption", kSystemModule,
      registry);
  engine::RegisterClass<CategoryPageOptionHandle>(
      "Quorvanta.UI.ResourceUI.CategoryDropdownView+CategoryDropdownPageOption+"
      "EditorWindowDropdownElementDropdown",
      kSystemModule, registry);
}

namespace {
using engine::Vector2;

template <class T>
T* GetOrAdd(engine::SceneObject* object) {
  auto* found = object->GetComponent<T>();
  return found ? found : object->AddComponent<T>();
}

// Moves only the left edge; the current y is read back and kept.
void LeftOffset(engine::Text* text, float left) {
  auto* rect = text ? dynamic_cast<engine::RectTransform*>(text->transform()) : nullptr;
  if (rect == nullptr) return;
  PlacementEdit edit(rect);
  edit.offsetMin(Vector2(left, edit.offsetMin().y));
}
}  // namespace

void CategoryDropdownPageOption::Initialize(CategoryPageView* pageView,
                                            CategoryDropdownView* dropdown) {
  canvasGroup = GetOrAdd<engine::CanvasGroup>(sceneObject());
  page = pageView;
  categoryDropdown = dropdown;
  button = GetOrAdd<engine::Button>(sceneObject());
  engine::Ref<CategoryDropdownPageOption> self(this);
  button->onClick.AddListener(this, engine::Delegate<>([self] {
                                if (self) self->SelectPage();
                              }));
  if (engine::Transform* node = transform()->Find(pageTitleRoute))
    title = node->sceneObject()->GetComponent<engine::Text>();
  if (engine::Transform* node = transform()->Find(checkMarkRoute))
    checkMark = GetOrAdd<engine::CanvasGroup>(node->sceneObject());
  Show();
  // Set up once, as editorDropdown stays set afterwards. The handle takes the first 20 units at
  // the left, clear of the title, which starts at 40 in edit mode.
  if (!editorDropdown) {
    if (engine::Transform* node = transform()->Find(handleRoute)) {
      editorDropdown = GetOrAdd<CategoryPageOptionHandle>(node->sceneObject());
      if (auto* rect = dynamic_cast<engine::RectTransform*>(node)) {
        PlacementEdit edit(rect);
        edit.anchorMin(Vector2(0.0f, 1.0f));
        edit.anchorMax(Vector2(0.0f, 1.0f));
        edit.pivot(Vector2(0.0f, 1.0f));
        edit.anchoredPosition(Vector2(0.0f, 0.0f));
        edit.sizeDelta(Vector2(20.0f, 40.0f));
      }
      // The handle reaches the row and its page through this reference; without it OnBeginDrag
      // stops before a drag starts.
      editorDropdown->dropdownOption = this;
    }
  }
  OnAdminEditMode(AdminEditMode());
  // The stored delegate also serves as the mark that the row is already listening, so a second
  // Initialize does not subscribe twice. OnDestroy needs the same delegate to unsubscribe.
  if (editModeListener_.empty()) {
    editModeListener_ = engine::Delegate<bool>(this, [this](bool on) { OnAdminEditMode(on); });
    AdminController::Instance()->onAdminEditMode.AddListener(editModeListener_);
  }
}

void CategoryDropdownPageOption::Show() {
  if (title && page && page->data) title->text(page->data->label());
  SetHidden();
  CheckProgress();
}

// Outside edit mode a hidden page's row disappears; in edit mode it stays, at half opacity, so it
// can still be selected. A row without a record is left as it is.
void CategoryDropdownPageOption::SetHidden() {
  if (!page || !page->data) return;
  const bool hidden = page->data->hidden();
  sceneObject()->SetActive(!hidden || AdminEditMode());
  if (canvasGroup) canvasGroup->alpha(hidden ? 0.5f : 1.0f);
}

// The mark needs a completed group and shows in neither edit nor assessment mode. Only alpha
// changes, so the mark's object stays active.
void CategoryDropdownPageOption::CheckProgress() {
  if (!checkMark) return;
  const auto* group = page ? dynamic_cast<ResourceElementGroupData*>(page->data.get()) : nullptr;
  const bool done = !AdminEditMode() && group != nullptr && group->GroupAssessablesCompleted() &&
                    !ActivityContext::isAssessmentMode();
  checkMark->alpha(done ? 1.0f : 0.0f);
}

void CategoryDropdownPageOption::SelectPage() {
  if (categoryDropdown && page) categoryDropdown->SelectPage(page.get());
}

// Show comes first because the hidden state and the check mark both depend on the mode. The title
// then starts at 40 to leave room for the handle, or at 5 without it.
void CategoryDropdownPageOption::OnAdminEditMode(bool on) {
  Show();
  if (editorDropdown) editorDropdown->sceneObject()->SetActive(on);
  LeftOffset(title.get(), on ? 40.0f : 5.0f);
}

// Acts only while another page of the same dropdown is being dragged; a row ignores its own page.
void CategoryDropdownPageOption::OnPointerEnter(engine::PointerEventData&) {
  DraggingWindowElement* drag = DraggingWindowElement::Instance();
  auto* dragged = drag ? dynamic_cast<CategoryPageView*>(drag->draggedView()) : nullptr;
  if (dragged == nullptr || !page || dragged == page.get() || !dragged->data || !page->data) return;
  // Two pages without a parent would compare as equal, so the second test is needed before the
  // parent is used below.
  if (dragged->data->parent() != page->data->parent() || !page->data->parent()) return;
  const auto siblings = page->data->parent()->childrenIDs;
  // The index is the page's place among all siblings, hidden ones included. Over the third of
  // three pages, MoveTo gets 2.
  for (size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i] == page->data->id) {
      drag->MoveTo(static_cast<int>(i));
      return;
    }
  }
}

// The listener captures a plain `this`, so it must be removed before the row goes. The controller
// may already be gone by then, hence the test.
void CategoryDropdownPageOption::OnDestroy() {
  if (!editModeListener_.empty()) {
    if (AdminController* admin = AdminController::Instance())
      admin->onAdminEditMode.RemoveListener(editModeListener_);
    editModeListener_ = nullptr;
  }
  UIBehaviour::OnDestroy();
}

void CategoryDropdownPageOption::RemapRefs(const engine::RefRemap& remap) {
  UIBehaviour::RemapRefs(remap);
  remap(canvasGroup);
  remap(page);
  remap(categoryDropdown);
  remap(button);
  remap(title);
  remap(checkMark);
  remap(editorDropdown);
}

// The handle turns transparent but stays active during the drag; OnEndDrag brings its alpha back
// to 1.
void CategoryPageOptionHandle::OnBeginDrag(engine::PointerEventData&) {
  if (!canvasGroup) canvasGroup = GetOrAdd<engine::CanvasGroup>(sceneObject());
  canvasGroup->alpha(0.0f);
  CategoryDropdownPageOption* row = dropdownOption.get();
  if (row == nullptr || !row->page) return;
  // Both delegates hold a Ref, since the row may be destroyed before they are called. The second
  // goes through SetHidden, which sets the row's alpha from the record: 0.5 for a hidden page,
  // otherwise 1.
  engine::Ref<CategoryDropdownPageOption> held(row);
  DraggingWindowElement::Ensure()->Show(row->page.get(), engine::Delegate<int>([held](int index) {
                                          if (held && held->categoryDropdown && held->page)
                                            held->categoryDropdown->MoveChild(*held->page, index);
                                        }),
                                        engine::Delegate<>([held] {
                                          if (held) held->SetHidden();
                                        }),
                                        row->canvasGroup.get());
}

// Uses Instance() where the start used Ensure(), so moving or ending a drag does not create the
// drag object.
void CategoryPageOptionHandle::OnDrag(engine::PointerEventData& eventData) {
  if (DraggingWindowElement* drag = DraggingWindowElement::Instance())
    drag->Drag(eventData.position);
}

void CategoryPageOptionHandle::OnEndDrag(engine::PointerEventData&) {
  if (canvasGroup) canvasGroup->alpha(1.0f);
  if (DraggingWindowElement* drag = DraggingWindowElement::Instance()) drag->Hide();
  if (dropdownOption && dropdownOption->canvasGroup) dropdownOption->canvasGroup->alpha(1.0f);
}

void CategoryPageOptionHandle::RemapRefs(const engine::RefRemap& remap) {
  UIBehaviour::RemapRefs(remap);
  remap(dropdownOption);
  remap(canvasGroup);
}

}  // namespace Quorvanta::UI::ResourceUI
