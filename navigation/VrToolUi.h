#pragma once

namespace Quorvanta::Instruments {
class Tool;
}

namespace Quorvanta::VR {

// The VR tool menu's side of closing a tool: the tool goes back to the menu.
class VrToolUi {
 public:
  VrToolUi() = delete;
  // Deactivates the tool's scene object (the VR tool is put back); null is ignored.
  static void ResetTool(Instruments::Tool* tool);
};

}  // namespace Quorvanta::VR
