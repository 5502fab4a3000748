#include "resource_ui/EditorWindowElementDropdown.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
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

void EditorWindowElementDropdown::Show() {
  options.options.clear();
  if (!resourceElement) return;
  UIViewEditOptions::EditorOptions(*resourceElement, options);
  if (auto* dropdown = GetComponent<MaterialDropdown>()) {
    dropdown->ClearData();
    dropdown->AddData(options.options);
    dropdown->Show();
  }
}

void EditorWindowElementDropdown::OnClick() {
  if (!dragging_) Show();
}

void EditorWindowElementDropdown::OnBeginDrag() {
  if (!resourceElement) return;
  dragging_ = true;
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
  if (resourceElement && resourceElement->canvasGroup())
    resourceElement->canvasGroup()->alpha(1.0f);
  if (DraggingWindowElement* drag = DraggingWindowElement::Instance()) drag->Hide();
}

}  // namespace Quorvanta::UI::ResourceUI
