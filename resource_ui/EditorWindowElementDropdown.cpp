#include "resource_ui/EditorWindowElementDropdown.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "resource_ui/DraggingWindowElement.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/elements/WindowElementView.h"
#include "resource_ui/views/UIView.h"
#include "ui/controls/MaterialDropdown.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(EditorWindowElementDropdown) {
  engine::RegisterClass<EditorWindowElementDropdown>(
      "Quorvanta.UI.ResourceUI.EditorWindowElementDropdown", kSystemModule, registry);
}

namespace {
// A kind puts its entries in front of the window element's list; the header, "Edit Label"
// and "Show Element ID" still open the menu, in that order, and the rest keeps its order.
void HeaderFirst(UIView& view, OptionDataList& list) {
  const std::string header = UIViewEditOptions::EditorDropdownHeaderOptionData(view)->text;
  const std::string top[] = {header, "Edit Label", "Show Element ID"};
  auto at = list.options.begin();
  for (const std::string& text : top) {
    auto found = std::find_if(at, list.options.end(), [&text](const auto& option) {
      return option && option->text == text;
    });
    if (found == list.options.end()) continue;
    std::rotate(at, found, found + 1);
    ++at;
  }
}
}  // namespace

void EditorWindowElementDropdown::Show() {
  options.options.clear();
  if (!resourceElement) return;
  // A window element lists its kind's own menu (the common entries, the add-on editors and
  // the kind's entries); other views the common list with their kind's registered entries.
  UIView& view = *resourceElement;
  auto* element = dynamic_cast<WindowElementView*>(&view);
  if (element != nullptr) {
    options = element->EditorOptions();
    HeaderFirst(view, options);
  } else
    UIViewEditOptions::EditorOptions(view, options);
  if (auto* dropdown = GetComponent<MaterialDropdown>()) {
    dropdown->ClearData();
    dropdown->AddData(options.options);
    dropdown->Show();
    return;
  }
  DialogManager::ShowSimpleList(std::make_shared<OptionDataList>(options), {});
}

void EditorWindowElementDropdown::OnPointerClick(engine::PointerEventData&) {
  OnClick();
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
