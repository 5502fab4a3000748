#include "app/ElementsReport.h"

#include <algorithm>
#include <set>
#include <string>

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

// Depth first from `record`; `depth` counts the element ancestors. A record met twice (a
// loop of child ids) is not walked again.
void Walk(const std::shared_ptr<UIData>& record, int depth, std::set<const UIData*>& seen,
          ElementsReport::Json& list) {
  if (!record || !seen.insert(record.get()).second) return;
  auto* view = dynamic_cast<WindowElementView*>(record->resourceElement.get());
  if (view != nullptr) {
    ElementsReport::Json addOns = ElementsReport::Json::array();
    if (view->addOnButtonsContainer) {
      for (const std::string& name : view->addOnButtonsContainer->ActiveAddOnNames())
        addOns.push_back(name);
    }
    const bool locked = record->isAnswerDependentLocked;
    list.push_back({{"id", record->id},
                    {"kind", UI::ResourceUI::UIDataFormat::KindName(*record)},
                    {"label", record->label()},
                    {"depth", depth},
                    {"active", view->sceneObject()->activeSelf()},
                    {"alpha", view->canvasGroup() ? view->canvasGroup()->alpha() : 1.0f},
                    {"locked", locked},
                    {"lock_message", locked && view->lockMessage ? view->lockMessage->text() : ""},
                    {"min_height", view->minHeight()},
                    {"add_ons", addOns}});
    if (auto image = ImageElementReport::Image(*record); !image.is_null())
      list.back()["image"] = std::move(image);
  }
  for (const auto& child : record->children())
    Walk(child, view != nullptr ? depth + 1 : depth, seen, list);
}

}  // namespace

ElementsReport::Json ElementsReport::Elements() {
  Json list = Json::array();
  UI::ResourceUI::UIRootLoader* loader = UI::ResourceUI::UIRootLoader::Instance();
  if (loader == nullptr) return list;
  std::set<const UIData*> seen;
  // Records no other record lists as a child start the tree, in load order.
  for (const auto& record : loader->sceneData) {
    if (record && !record->parent()) Walk(record, 0, seen, list);
  }
  return list;
}

namespace {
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
  for (size_t i = std::min(openedBefore(), opened.size()); i < opened.size(); ++i)
    list.push_back(opened[i]);
  return list;
}

void ElementsReport::WriteText(const Json& report, std::ostream& out) {
  if (report.contains("ui") && report["ui"].contains("elements") &&
      !report["ui"]["elements"].empty()) {
    out << "Elements:\n";
    for (const Json& element : report["ui"]["elements"]) {
      out << std::string(2 + 2 * static_cast<size_t>(element.value("depth", 0)), ' ')
          << element.value("kind", "") << " \"" << element.value("label", "") << "\"";
      const Json& addOns = element["add_ons"];
      if (!addOns.empty()) {
        out << " [";
        for (size_t i = 0; i < addOns.size(); ++i)
          out << (i ? " " : "") << addOns[i].get<std::string>();
        out << "]";
      }
      if (!element.value("active", true)) out << " (hidden)";
      if (element.value("locked", false))
        out << " (locked: " << element.value("lock_message", "") << ")";
      if (element.contains("image")) {
        const Json& image = element["image"];
        const Json& picture = image["picture"];
        out << " (picture "
            << (picture.is_array() ? std::to_string(picture[0].get<int>()) + " x " +
                                         std::to_string(picture[1].get<int>())
                                   : std::string("none"))
            << ", " << image["overlays"].size() << " overlays)";
      }
      out << " h " << engine::NumberFormat::General(element.value("min_height", 0.0f)) << "\n";
    }
  }
  if (report.contains("opened_urls") && !report["opened_urls"].empty()) {
    out << "Opened addresses:\n";
    for (const Json& url : report["opened_urls"])
      out << "  " << url.get<std::string>() << "\n";
  }
}

}  // namespace Quorvanta::App
