// {"page": "<multi-page container label>", "number": n}: shows page n of the container,
// adding pages through its add button until there are n.
// {"category": "<category dropdown label>", "select": "<page label>"}: opens the dropdown
// through its header and picks the page's row.
// Both act through UI events and wait until their control is usable.
#include <string>

#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Time.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/containers/CategoryDropdownPageOption.h"
#include "resource_ui/elements/containers/CategoryDropdownView.h"
#include "resource_ui/elements/containers/CategoryPageView.h"
#include "resource_ui/elements/containers/MultiPageElementTabButton.h"
#include "resource_ui/elements/containers/MultiPageElementView.h"

namespace Quorvanta::App {

namespace {

using UI::ResourceUI::CategoryDropdownView;
using UI::ResourceUI::MultiPageElementView;

using LearnerUi::kSettleFrames;
using LearnerUi::Press;
using LearnerUi::WaitFor;

// Takes null, so callers can hand over `get()` of a reference that may be empty. A control that is
// interactable but sits under an inactive parent is turned down too.
bool Usable(const engine::Selectable* control) {
  return control != nullptr && control->sceneObject()->activeInHierarchy() &&
         control->IsInteractable();
}

// Considers just the views active in the hierarchy, so a hidden view with the same label is not
// taken for the drawn one.
template <class View>
View* Drawn(const std::string& label) {
  return LearnerUi::LabelledView<View>(
      label, [](View* view) { return view->sceneObject()->activeInHierarchy(); });
}

// Grows the container to the wanted page, presses that page's tab, then judges success by the
// view's own `currentPage` and not by the press.
LearnerOutcome Page(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                    LearnerContext& context) {
  if (!argument.is_string()) return {false, "the step names no container"};
  const auto number = step.find("number");
  if (number == step.end() || !number->is_number_integer())
    return {false, "the step gives no page number"};
  const int page = number->get<int>();
  // Pages count from 1. The check comes before any press, so it bounds how many pages are asked
  // for and keeps `page - 1` below from going negative.
  if (page < 1 || page > MultiPageElementView::kMaxPages)
    return {false, "no page " + std::to_string(page)};
  const std::string label = argument.get<std::string>();
  MultiPageElementView* view = WaitFor(context, [&label]() -> MultiPageElementView* {
    MultiPageElementView* found = Drawn<MultiPageElementView>(label);
    // A drawn container whose `currentPage` is still 0 counts as not ready, and the wait goes on.
    return found && found->currentPage > 0 ? found : nullptr;
  });
  if (view == nullptr) return {false, "no drawn container of this label"};
  // Frames run between the presses and may destroy the view, so `held` is tested again after them
  // before it is used.
  engine::Ref<MultiPageElementView> held(view);
  // The tab count is read anew on each turn: with 2 tabs and page 4, two presses that add a tab
  // each end the loop.
  while (held && static_cast<int>(held->tabButtons.size()) < page) {
    if (!Usable(held->addPageButton.get())) return {false, "pages cannot be added"};
    Press(held->addPageButton->sceneObject());
    context.Frames(1);
  }
  if (!held) return {false, "the container went"};
  // The loop ended with the view alive, so there are at least `page` tabs; page 3 is the tab at
  // index 2.
  engine::Toggle* tab = held->tabButtons[static_cast<size_t>(page - 1)]->toggle();
  if (!Usable(tab)) return {false, "the tab is not usable"};
  Press(tab->sceneObject());
  context.Frames(kSettleFrames);
  if (!held || held->currentPage != page) return {false, "the page was not shown"};
  return {true, "page " + std::to_string(page)};
}

// Opens the list, looks for the row by its page's label, presses it and confirms the choice
// through the view's `currentPage`.
LearnerOutcome Category(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                        LearnerContext& context) {
  if (!argument.is_string()) return {false, "the step names no dropdown"};
  const auto select = step.find("select");
  if (select == step.end() || !select->is_string()) return {false, "the step names no page"};
  const std::string label = argument.get<std::string>();
  const std::string pageLabel = select->get<std::string>();
  CategoryDropdownView* view = WaitFor(context, [&label]() -> CategoryDropdownView* {
    CategoryDropdownView* found = Drawn<CategoryDropdownView>(label);
    return found && Usable(found->categoryDropdown.get()) ? found : nullptr;
  });
  if (view == nullptr) return {false, "no usable dropdown of this label"};
  engine::Ref<CategoryDropdownView> held(view);
  Press(held->categoryDropdown->sceneObject());
  // Rows are searched a frame after the header press, because `Usable` rejects rows that are not
  // yet active.
  context.Frames(1);
  if (!held) return {false, "the dropdown went"};
  engine::Button* row = nullptr;
  // The search does not stop at a match, so of several usable rows with the same label the last is
  // pressed.
  for (const auto& option : held->pageOptions) {
    if (option && option->page && option->page->data && option->page->data->label() == pageLabel &&
        Usable(option->button.get()))
      row = option->button.get();
  }
  if (row == nullptr) {
    // The header press opened the list, so it is hidden again before the step fails.
    held->Show(false);
    return {false, "no page \"" + pageLabel + "\" in the list"};
  }
  Press(row->sceneObject());
  context.Frames(kSettleFrames);
  if (!held || !held->currentPage || held->currentPage->data->label() != pageLabel)
    return {false, "the page was not shown"};
  return {true, "showing " + pageLabel};
}

// `Page` and `Category` return plain outcomes and do not look at "expect" themselves; they are
// registered through `CheckedStep`.
const LearnerSteps::Registrar page("page", {false, &LearnerUi::CheckedStep<&Page>, {}});
const LearnerSteps::Registrar category("category", {false, &LearnerUi::CheckedStep<&Category>, {}});

}  // namespace

}  // namespace Quorvanta::App
