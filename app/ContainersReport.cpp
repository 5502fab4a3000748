/*
 * Adds container details to an element's JSON entry and later prints them from that entry. Listed
 * and Extend decide by the runtime type of the record's view, while WriteText goes by the keys
 * Extend left behind, so it needs neither the record nor the view.
 */
#include "app/ContainersReport.h"

#include "engine/ui/text/Text.h"
#include "resource_ui/UIData.h"
#include "resource_ui/elements/ElementGroupData.h"
#include "resource_ui/elements/containers/CategoryDropdownView.h"
#include "resource_ui/elements/containers/CategoryPageView.h"
#include "resource_ui/elements/containers/MultiPageElementTabButton.h"
#include "resource_ui/elements/containers/MultiPageElementView.h"

namespace Quorvanta::App {

using UI::ResourceUI::CategoryDropdownView;
using UI::ResourceUI::MultiPageElementView;

bool ContainersReport::Listed(const UI::ResourceUI::UIData& record) {
  // A record without a view casts to null as well and answers false.
  return dynamic_cast<MultiPageElementView*>(record.resourceElement.get()) != nullptr;
}

void ContainersReport::Extend(const UI::ResourceUI::UIData& record, Json& entry) {
  if (auto* pages = dynamic_cast<MultiPageElementView*>(record.resourceElement.get())) {
    Json tabs = Json::array();
    for (const auto& tab : pages->tabButtons) {
      // Tabs without a button or text are passed over, so a position in this list can differ from
      // the index in tabButtons, and from current_page.
      if (tab && tab->text) tabs.push_back(tab->text->text());
    }
    entry["tabs"] = tabs;
    entry["current_page"] = pages->currentPage;
    return;
  }
  auto* dropdown = dynamic_cast<CategoryDropdownView*>(record.resourceElement.get());
  if (dropdown == nullptr) return;
  Json list = Json::array();
  for (const auto& child : record.children()) {
    auto group = std::dynamic_pointer_cast<UI::ResourceUI::ResourceElementGroupData>(child);
    // Children that are not groups are left out of the page list.
    if (!group) continue;
    list.push_back({{"label", child->label()},
                    {"hidden", child->hidden()},
                    {"complete", group->GroupAssessablesCompleted()}});
  }
  // Stays null until the dropdown has a current page with data; WriteText prints that as "none".
  Json current = nullptr;
  if (dropdown->currentPage && dropdown->currentPage->data)
    current = dropdown->currentPage->data->label();
  entry["category"] = {
      {"pages", list}, {"current", current}, {"list_height", dropdown->CalculateDropdownHeight()}};
}

// Both keys are tested on their own, so an entry with neither adds nothing to the line its caller
// is writing.
void ContainersReport::WriteText(const Json& entry, std::ostream& out) {
  if (entry.contains("tabs")) {
    out << " tabs [";
    const Json& tabs = entry["tabs"];
    for (size_t i = 0; i < tabs.size(); ++i)
      out << (i ? ", " : "") << tabs[i].get<std::string>();
    out << "] page " << entry.value("current_page", -1);
  }
  if (entry.contains("category")) {
    const Json& current = entry["category"]["current"];
    out << " showing " << (current.is_string() ? current.get<std::string>() : "none");
  }
}

}  // namespace Quorvanta::App
