/*
 * Turns the side menu of the running scene into JSON, and prints a short text form from that same
 * JSON. Menu reads the live objects; WriteText sees only the finished report and looks for the
 * menu under "ui", "simulation_menu", so both must agree on the key names.
 */
#include "app/SimulationMenuReport.h"

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/scene/Find.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/shell/SimulationMenuBarCreator.h"

namespace Quorvanta::App {

namespace {

// Counts the parent links above a row: a top row has depth 0, a row inside a group inside a group
// has 2.
int Depth(const UI::NestedListItemView& row) {
  int depth = 0;
  for (const UI::NestedListItemView* up = row.parent.get(); up != nullptr; up = up->parent.get())
    ++depth;
  return depth;
}

}  // namespace

SimulationMenuReport::Json SimulationMenuReport::Menu() {
  for (UI::SimulationMenuBarCreator* creator :
       engine::FindObjectsOfType<UI::SimulationMenuBarCreator>()) {
    const SimulationMenuBar* bar = creator->bar.get();
    // A creator without a bar is passed over; the first one that has a bar is reported and ends
    // the search.
    if (bar == nullptr) continue;
    Json menu = Json::object();
    const auto* rect = static_cast<const engine::RectTransform*>(bar->transform());
    menu["width"] = std::lround(rect->rect().width);
    menu["open"] = bar->isOn();
    const engine::CanvasGroup* backdrop = bar->background.get();
    // Rounded to one decimal: 0.46 becomes 4.6, then 5, then 0.5.
    menu["backdrop"] = backdrop != nullptr ? std::round(backdrop->alpha() * 10.0f) / 10.0f : 0.0f;
    Json rows = Json::array();
    if (const UI::NestedListElement* list = creator->list.get()) {
      for (const auto& item : list->items) {
        const UI::NestedListItemView* row = item.get();
        if (row == nullptr) continue;
        rows.push_back({{"name", row->sceneObject()->name()},
                        {"depth", Depth(*row)},
                        {"group", row->isGroup()},
                        {"on", row->toggle && row->toggle->isOn()},
                        {"shown", row->sceneObject()->activeInHierarchy()}});
      }
    }
    menu["rows"] = rows;
    menu["selected"] = creator->selections;
    return menu;
  }
  return nullptr;
}

void SimulationMenuReport::WriteText(const Json& report, std::ostream& out) {
  if (!report.contains("ui") || !report["ui"].contains("simulation_menu")) return;
  const Json& menu = report["ui"]["simulation_menu"];
  // Menu gives null when no bar is up, and then no text is printed.
  if (!menu.is_object()) return;
  out << "Simulation menu (width " << menu.value("width", 0)
      << (menu.value("open", false) ? ", open" : ", narrow") << "):";
  for (const Json& row : menu["rows"]) {
    // Hidden rows stay in the JSON but are left out here. A shown row at depth 2 that is on prints
    // as "--Name*".
    if (!row.value("shown", false)) continue;
    out << " " << std::string(static_cast<size_t>(row.value("depth", 0)), '-')
        << row.value("name", "") << (row.value("on", false) ? "*" : "");
  }
  out << "\n  selected:";
  for (const Json& name : menu["selected"])
    out << " " << name.get<std::string>() << ";";
  out << "\n";
}

}  // namespace Quorvanta::App
