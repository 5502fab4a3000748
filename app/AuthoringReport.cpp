#include "app/AuthoringReport.h"

#include <string>

#include "platform/AdminController.h"
#include "resource_ui/SimulationUIEditorBar.h"
#include "resource_ui/SimulationUIEditorBarView.h"
#include "resource_ui/UIRootLoader.h"

namespace Quorvanta::App {

using UI::ResourceUI::UIRootLoader;

bool AuthoringReport::Run(bool save, const std::function<void()>& step) {
  UIRootLoader::SetEditMode(true);
  // The editor bar's buttons are added a frame after the switch.
  for (int i = 0; i < 3; ++i)
    step();
  UIRootLoader* loader = UIRootLoader::Instance();
  if (!save) return true;
  if (loader == nullptr || !loader->Save()) return false;
  // The saves have reported once no new outcome came for a while.
  size_t seen = 0;
  int quiet = 0;
  for (int i = 0; i < 1200 && quiet < 60; ++i) {
    step();
    if (loader->saves.size() != seen) {
      seen = loader->saves.size();
      quiet = 0;
    } else {
      ++quiet;
    }
  }
  for (const auto& outcome : loader->saves)
    if (outcome.result != "created" && outcome.result != "updated") return false;
  return true;
}

AuthoringReport::Json AuthoringReport::Gather() {
  Json report;
  const AdminController* admin = AdminController::Instance();
  report["edit_mode"] = admin != nullptr && admin->adminEditMode();
  report["editor_bar"] = Json::array();
  if (const UI::SimulationUIEditorBarView* bar = UI::SimulationUIEditorBar::view())
    for (const auto& text : bar->buttonTexts)
      report["editor_bar"].push_back(text);
  report["saves"] = Json::array();
  if (const UIRootLoader* loader = UIRootLoader::Instance()) {
    // The platform names a created document with a fresh id; the report says "(new)" so
    // that it reads the same on every run.
    for (const auto& save : loader->saves)
      report["saves"].push_back({{"document", save.result == "created" ? "(new)" : save.document},
                                 {"type", save.type},
                                 {"result", save.result}});
  }
  return report;
}

void AuthoringReport::WriteText(const Json& authoring, std::ostream& out) {
  out << "Authoring: edit mode " << (authoring.value("edit_mode", false) ? "on" : "off") << "\n";
  for (const auto& text : authoring["editor_bar"])
    out << "  editor bar: " << text.get<std::string>() << "\n";
  for (const auto& save : authoring["saves"])
    out << "  saved " << save["type"].get<std::string>() << " "
        << save["document"].get<std::string>() << ": " << save["result"].get<std::string>() << "\n";
}

}  // namespace Quorvanta::App
