/*
 * Closes a VR tool by switching off its scene object, and does nothing for a tool that has no
 * object.
 */
#include "navigation/VrToolUi.h"

#include "engine/core/SceneObject.h"
#include "instruments/Tool.h"

namespace Quorvanta::VR {

void VrToolUi::ResetTool(Instruments::Tool* tool) {
  if (tool != nullptr && tool->sceneObject() != nullptr) tool->sceneObject()->SetActive(false);
}

}  // namespace Quorvanta::VR
