#include "resource_ui/EditorWindowElementDropdown.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/DraggingWindowElement.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/bar/ResourceBarView.h"
#include "resource_ui/elements/WindowElementView.h"
#include "resource_ui/views/UIView.h"
#include "ui/controls/MaterialDropdown.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/style/StyleManager.h"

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

// The first row of the opened list reads as a title: it takes no clicks, its text is
// small and grey, and its background is a grey line along its bottom edge.
void StyleTitleRow(MaterialDropdown& list) {
  if (list.m_ListItems.empty()) return;
  const DropdownListItem& row = list.m_ListItems.front();
  const engine::Color grey = StyleManager::GetColor("Grey");
  if (engine::RectTransform* rect = row.m_RectTransform.get()) {
    for (engine::Selectable* control : rect->sceneObject()->GetComponents<engine::Selectable>())
      control->enabled(false);
    if (engine::Transform* found = rect->transform()->Find("Background Image")) {
      if (auto* line = dynamic_cast<engine::RectTransform*>(found)) {
        line->anchorMin(engine::Vector2(0.0f, 0.0f));
        line->anchorMax(engine::Vector2(1.0f, 0.0f));
        line->pivot(engine::Vector2(0.5f, 0.0f));
        line->offsetMin(engine::Vector2(0.0f, 0.0f));
        line->offsetMax(engine::Vector2(0.0f, 0.0f));
        line->SetInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Bottom, 0.0f, 1.0f);
      }
      if (auto* image = found->sceneObject()->GetComponent<engine::Graphic>()) image->color(grey);
    }
  }
  if (engine::Text* text = row.m_Text.get()) {
    text->fontSize(15.0f);
    text->color(grey);
  }
}
}  // namespace

void EditorWindowElementDropdown::Awake() {
  MaterialDropdown* list = GetComponent<MaterialDropdown>();
  if (list == nullptr) list = sceneObject()->AddComponent<MaterialDropdown>();
  // On the screen the list opens at the handle and takes its canvas settings from the
  // handle's canvas; without a base it would sit at the screen's corner with the default
  // scale. In VR the list keeps its own canvas, where the laser reaches its rows.
  if (!list->m_BaseTransform && !engine::Application::isVR())
    list->m_BaseTransform = dynamic_cast<engine::RectTransform*>(transform());
  dropdown = list;
  engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
  if (group == nullptr) group = sceneObject()->AddComponent<engine::CanvasGroup>();
  canvasGroup = group;
}

void EditorWindowElementDropdown::Show() {
  options.options.clear();
  if (!resourceElement) return;
  // A window element lists its kind's own menu (the common entries, the add-on editors and
  // the kind's entries); other views the common list with their kind's registered entries.
  UIView& view = *resourceElement;
  if (auto* element = dynamic_cast<WindowElementView*>(&view)) {
    options = element->EditorOptions();
    HeaderFirst(view, options);
  } else if (auto* bar = dynamic_cast<ResourceBarView*>(&view)) {
    options = bar->EditorOptions();
  } else {
    UIViewEditOptions::EditorOptions(view, options);
  }
  MaterialDropdown* list = dropdown.get();
  if (list == nullptr) list = GetComponent<MaterialDropdown>();
  if (list == nullptr) {
    DialogManager::ShowSimpleList(std::make_shared<OptionDataList>(options), {});
    return;
  }
  list->ClearData();
  list->AddData(options.options);
  list->Show();
  StyleTitleRow(*list);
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
