#pragma once

#include <memory>

#include "ui/style/OptionData.h"

namespace engine {
class Transform;
}

namespace Quorvanta::UI::ResourceUI {

class UIView;

// How authors add windows, buttons and menus to the resource bar in admin edit mode.
namespace ResourceBarAuthoring {

// Settles which stored UI record takes new elements, then shows the list "Add New Window":
// "Paste From Clipboard" (while the clipboard holds a record), the window kinds, "Action
// Object Button", "Menu", "Toolbox" and "Cancel". New elements become children of
// `parent`'s record, drawn at once under `contentParent`.
void AddChildElement(UIView* parent, engine::Transform* contentParent);
// The list's options, in list order, "Cancel" last.
std::shared_ptr<OptionDataList> AddChildOptions(UIView& parent, engine::Transform* contentParent);
// The entry "Action Object Button": a prompt for the action id and the active state name,
// or a pick from the scene's action objects and their states.
std::shared_ptr<OptionData> ActionObjectButtonOption(UIView* parent,
                                                     engine::Transform* contentParent);

}  // namespace ResourceBarAuthoring

}  // namespace Quorvanta::UI::ResourceUI
