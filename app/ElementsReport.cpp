/*
 * Flattens the tree of UI records into a list of elements with depths, and tells which addresses
 * were opened during a play. Elements starts a walk at each parentless record; Walk sets the order
 * and depth, and Describe writes the entry, with help from the container and image reports. The
 * address part rests on a count kept for the whole process: StartPlay stores it and OpenedUrls
 * lists what came after. WriteText rebuilds the indentation from the depths.
 */
#include "app/ElementsReport.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/ContainersReport.h"
#include "app/ImageElementReport.h"
#include "engine/core/SceneObject.h"
#include "engine/host/Host.h"
#include "engine/math/NumberFormat.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/AddOnButtonsContainer.h"
#include "resource_ui/elements/WindowElementView.h"

namespace Quorvanta::App {

namespace {

using UI::ResourceUI::UIData;
using UI::ResourceUI::WindowElementView;

// Adds `record` to the list when it is an element or a listed container; true when it was.
bool Describe(const std::shared_ptr<UIData>& record, int depth, ElementsReport::Json& list) {
  // Null for a multi-page container, which is listed all the same; the fields taken from view
  // below therefore test it first.
  auto* view = dynamic_cast<WindowElementView*>(record->resourceElement.get());
  const bool listed = view != nullptr || ContainersReport::Listed(*record);
  if (listed) {
    // Not null here: either way of being listed needs a successful cast of this same pointer.
    UI::ResourceUI::UIView* drawn = record->resourceElement.get();
    ElementsReport::Json addOns = ElementsReport::Json::array();
    if (view && view->addOnButtonsContainer) {
      for (const std::string& name : view->addOnButtonsContainer->ActiveAddOnNames())
        addOns.push_back(name);
    }
    // The lock message is reported only while the record is locked, so text left in an unlocked
    // view does not show up.
    const bool locked = record->isAnswerDependentLocked;
    list.push_back(
        {{"id", record->id},
         {"kind", UI::ResourceUI::UIDataFormat::KindName(*record)},
         {"label", record->label()},
         {"depth", depth},
         {"active", drawn->sceneObject()->activeSelf()},
         {"alpha", drawn->canvasGroup() ? drawn->canvasGroup()->alpha() : 1.0f},
         {"locked", locked},
         {"lock_message", locked && view && view->lockMessage ? view->lockMessage->text() : ""},
         {"min_height", drawn->minHeight()},
         {"add_ons", addOns}});
    // Both additions work on list.back(), so they must follow the push_back and come before
    // another record is added.
    ContainersReport::Extend(*record, list.back());
    if (auto image = ImageElementReport::Image(*record); !image.is_null())
      list.back()["image"] = std::move(image);
  }
  return listed;
}

// Depth first from `record`, on a stack of its own (a chain of any length); `depth` counts
// the element ancestors. A record met twice (a loop of child ids) is not walked again.
void Walk(const std::shared_ptr<UIData>& top, std::set<const UIData*>& seen,
          ElementsReport::Json& list) {
  std::vector<std::pair<std::shared_ptr<UIData>, int>> stack{{top, 0}};
  while (!stack.empty()) {
    auto [record, depth] = std::move(stack.back());
    stack.pop_back();
    // insert reports false for a record already seen, which ends loops and also keeps a record
    // reachable by two paths to one entry, at the place it is met first.
    if (!record || !seen.insert(record.get()).second) continue;
    // Records that are not listed add no level: an element under an unlisted record under a top
    // element gets depth 1, not 2.
    const int below = Describe(record, depth, list) ? depth + 1 : depth;
    const std::vector<std::shared_ptr<UIData>> children = record->children();
    // Pushed in reverse because the stack gives back the last one first. With children A and B, B
    // goes in before A, so A and all below it are listed before B.
    for (auto child = children.rbegin(); child != children.rend(); ++child)
      stack.emplace_back(*child, below);
  }
}

}  // namespace

ElementsReport::Json ElementsReport::Elements() {
  Json list = Json::array();
  UI::ResourceUI::UIRootLoader* loader = UI::ResourceUI::UIRootLoader::Instance();
  if (loader == nullptr) return list;
  // Shared by all the walks, so a record reached from two roots is listed once, under the earlier
  // root.
  std::set<const UIData*> seen;
  // Records no other record lists as a child start the tree, in load order.
  for (const auto& record : loader->sceneData) {
    // A record that names a parent is reached through that parent; if no parentless record leads
    // to it, it does not appear.
    if (record && !record->parent()) Walk(record, seen, list);
  }
  return list;
}

namespace {
// A static inside a function keeps the count between calls. It starts at 0, so without StartPlay
// each address opened so far is listed.
size_t& openedBefore() {
  static size_t count = 0;
  return count;
}
}  // namespace

void ElementsReport::StartPlay() {
  openedBefore() = engine::Host::openedUrls().size();
}

ElementsReport::Json ElementsReport::OpenedUrls() {
  Json list = Json::array();
  const auto& opened = engine::Host::openedUrls();
  // With 2 opened before and 5 now, entries 2 to 4 are listed. The min keeps the start within the
  // list should it have become shorter.
  for (size_t i = std::min(openedBefore(), opened.size()); i < opened.size(); ++i)
    list.push_back(opened[i]);
  return list;
}

void ElementsReport::WriteText(const Json& report, std::ostream& out) {
  if (report.contains("ui") && report["ui"].contains("elements") &&
      !report["ui"]["elements"].empty()) {
    out << "Elements:\n";
    for (const Json& element : report["ui"]["elements"]) {
      // Two spaces for the section and two for each level: depth 2 is indented by 6.
      out << std::string(2 + 2 * static_cast<size_t>(element.value("depth", 0)), ' ')
          << element.value("kind", "") << " \"" << element.value("label", "") << "\"";
      const Json& addOns = element["add_ons"];
      if (!addOns.empty()) {
        out << " [";
        for (size_t i = 0; i < addOns.size(); ++i)
          out << (i ? " " : "") << addOns[i].get<std::string>();
        out << "]";
      }
      ContainersReport::WriteText(element, out);
      // A missing flag counts as active, so just an explicit false is marked hidden.
      if (!element.value("active", true)) out << " (hidden)";
      if (element.value("locked", false))
        out << " (locked: " << element.value("lock_message", "") << ")";
      if (element.contains("image")) {
        const Json& image = element["image"];
        const Json& picture = image["picture"];
        // An array is taken as width and height, so [64, 32] prints "64 x 32"; another value, such
        // as null, prints "none".
        out << " (picture "
            << (picture.is_array() ? std::to_string(picture[0].get<int>()) + " x " +
                                         std::to_string(picture[1].get<int>())
                                   : std::string("none"))
            << ", " << image["overlays"].size() << " overlays)";
      }
      out << " h " << engine::NumberFormat::General(element.value("min_height", 0.0f)) << "\n";
    }
  }
  // The heading is printed only when there is an address to put under it.
  if (report.contains("opened_urls") && !report["opened_urls"].empty()) {
    out << "Opened addresses:\n";
    for (const Json& url : report["opened_urls"])
      out << "  " << url.get<std::string>() << "\n";
  }
}

}  // namespace Quorvanta::App
