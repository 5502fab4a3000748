#pragma once

#include <string>

namespace Quorvanta::Instruments {
class Tool;
}

namespace Quorvanta::UI::ResourceUI {

// What a tool option or a toolbox tile does when chosen. Flat: the tool manager opens the
// named tool (putting it away when it is in use). VR: the tool in use is put away; a
// different tool, when registered, is then taken up by the VR tool menus.
void ChooseTool(const std::string& name, Instruments::Tool* tool);

}  // namespace Quorvanta::UI::ResourceUI
