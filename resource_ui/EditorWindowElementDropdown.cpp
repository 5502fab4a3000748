#include "resource_ui/EditorWindowElementDropdown.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/events/EventData.h"
#include "resource_ui/DraggingWindowElement.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/views/UIView.h"
#include "ui/controls/MaterialDropdown.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(EditorWindowElementDropdown) {
  engine::RegisterClass<EditorWindowElementDropdown>(
      "Quorvanta.UI.ResourceUI.EditorWindowElementDropdown", kSystemModule, registry);
}

void EditorWindowElementDropdown::Awake() {
  MaterialDropdown* list = GetComponent<MaterialDropdown>();
  if (list == nullptr) list = sceneObject()->AddComponent<MaterialDropdown>();
  dropdown = list;
  engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
  if (group == nullptr) group = sceneObject()->AddComponent<engine::CanvasGroup>();
  canvasGroup = group;
}

void EditorWindowElementDropdown::Show() {
  options.options.clear();
  if (!resourceElement) return;
  UIViewEditOptions::EditorOptions(*resourceElement, options);
  MaterialDropdown* list = dropdown.get();
  if (list == nullptr) list = GetComponent<MaterialDropdown>();
  if (list != nullptr) {
    list->ClearData();
    list->AddData(options.options);
    list->Show();
  }
}

void EditorWindowElementDropdown::OnPointerClick(engine::PointerEventData&) {
  OnClick();
}

void EditorWindowElementDropdown::OnBeginDrag(engine::PointerEventData&) {
  OnBeginDrag();
}

void EditorWindowElementDropdown::OnDrag(engine::PointerEventData& eventData) {
  OnDrag(eventData.position);
}

void EditorWindowElementDropdown::OnEndDrag(engine::PointerEventData&) {
  OnEndDrag();
}

void EditorWindowElementDropdown::RemapRefs(const engine::RefRemap& remap) {
  engine::Behaviour::RemapRefs(remap);
  remap(resourceElement);
  remap(dropdown);
  remap(canvasGroup);
}

void EditorWindowElementDropdown::OnClick() {
  if (!dragging_) Show();
}

void EditorWindowElementDropdown::OnBeginDrag() {
  if (!resourceElement) return;
  dragging_ = true;
  // The handle hides while its element is carried.
  if (engine::CanvasGroup* group = canvasGroup.get()) group->alpha(0.0f);
  engine::Ref<UIView> view = resourceElement;
  DraggingWindowElement::Ensure()->Show(
      view.get(),
      [view](int index) {
        if (view) UIViewEditOptions::Move(*view, index);
      },
      [view] {
        if (view) view->SetHidden();
      },
      view->canvasGroup());
}

void EditorWindowElementDropdown::OnDrag(engine::Vector2 position) {
  if (DraggingWindowElement* drag = DraggingWindowElement::Instance()) drag->Drag(position);
}

void EditorWindowElementDropdown::OnEndDrag() {
  dragging_ = false;
  if (engine::CanvasGroup* group = canvasGroup.get()) group->alpha(1.0f);
  if (resourceElement && resourceElement->canvasGroup())
    resourceElement->canvasGroup()->alpha(1.0f);
  if (DraggingWindowElement* drag = DraggingWindowElement::Instance()) drag->Hide();
}

}  // namespace Quorvanta::UI::ResourceUI
