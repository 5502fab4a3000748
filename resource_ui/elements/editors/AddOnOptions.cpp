/*
 * Makes the menu entries that add-on editors share and reaches an element's record through a view
 * reference that is tested when it is used.
 */
#include "resource_ui/elements/editors/AddOnOptions.h"

#include <utility>

#include "resource_ui/elements/WindowElementData.h"
#include "resource_ui/elements/WindowElementView.h"

namespace Quorvanta::UI::ResourceUI::AddOnEditors {

std::shared_ptr<OptionData> Option(std::string text, std::function<void()> action) {
  auto option = std::make_shared<OptionData>();
  option->text = std::move(text);
  option->onOptionSelected = engine::Delegate<>(std::move(action));
  return option;
}

WindowElementData* Element(const ViewRef& view) {
  return view ? view->elementData() : nullptr;
}

std::shared_ptr<OptionData> NoneOption(const ViewRef& view, const std::type_info& kind,
                                       void (WindowElementView::*refresh)()) {
  // Holding kind by reference works because typeid objects live until the program ends.
  return Option("None", [view, &kind, refresh] {
    if (WindowElementData* element = Element(view)) {
      // Removed before the refresh, so the view is redrawn from a record without the add-on.
      element->DeletePropertyDataOfType(kind);
      (view.get()->*refresh)();
    }
  });
}

}  // namespace Quorvanta::UI::ResourceUI::AddOnEditors
