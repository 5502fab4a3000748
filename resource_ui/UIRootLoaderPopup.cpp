#include <memory>
#include <utility>

#include "engine/runtime/PerWorld.h"
#include "resource_ui/UIRootLoader.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogSimpleList.h"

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
  // Each option runs its own action when picked; the list needs no callback of its own.
  auto list = std::make_shared<UI::OptionDataList>(std::move(options));
  UI::DialogSimpleList* dialog = UI::DialogManager::ShowSimpleList(list, {});
  shownPopup.Get() = ActionObjectPopup{actionObjectId, position, dialog};
}

}  // namespace Quorvanta::UI::ResourceUI
