#include <utility>

#include "engine/core/Log.h"
#include "engine/runtime/PerWorld.h"
#include "resource_ui/UIRootLoader.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
engine::PerWorld<std::optional<UIRootLoader::ActionObjectPopup>> shownPopup;
}

std::optional<UIRootLoader::ActionObjectPopup>& UIRootLoader::shownActionObjectPopup() {
  return shownPopup.Get();
}

void UIRootLoader::ShowActionObjectDialogPopup(const std::string& actionObjectId,
                                               UI::OptionDataList options,
                                               std::optional<engine::Vector3> position) {
  std::string listed;
  for (const auto& option : options.options) {
    if (!option) continue;
    listed += listed.empty() ? option->text : ", " + option->text;
  }
  engine::Log::Info("Options of " + actionObjectId + ": " + listed);
  shownPopup.Get() = ActionObjectPopup{actionObjectId, std::move(options), position};
}

bool UIRootLoader::SelectActionObjectOption(std::size_t index) {
  auto& shown = shownPopup.Get();
  if (!shown || index >= shown->options.options.size()) return false;
  std::shared_ptr<UI::OptionData> option = shown->options.options[index];
  shown.reset();
  if (option) option->onOptionSelected();
  return true;
}

}  // namespace Quorvanta::UI::ResourceUI
