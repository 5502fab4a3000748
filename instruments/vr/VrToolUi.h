#pragma once

#include "engine/core/Behaviour.h"
#include "ui/shell/IVrRig.h"

namespace Quorvanta::Instruments {
class Tool;
}

namespace Quorvanta::VR {

// The VR tool menus' side of opening and closing tools. The rig's start makes its own
// instance the shared one.
class VrToolUi : public engine::Behaviour {
 public:
  QV_CLONEABLE(VrToolUi)

  VrHandedness Handedness = VrHandedness::RIGHT;

  static VrToolUi* Instance();
  void Initialize();

  // Opens the tool at the rig's normal scale: its default pose when it has one, shown,
  // opened by name, a probe tool's probes recalled; the rig's scale is put back.
  static void SelectTool(Instruments::Tool* tool);
  // Deactivates the tool's scene object (the VR tool is put back); null is ignored.
  static void ResetTool(Instruments::Tool* tool);
};

}  // namespace Quorvanta::VR
