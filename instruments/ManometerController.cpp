/*
 * Passes the object references of a stored component through a remap, base class first and lists
 * included; its numbers, flags and text refer to no object and need no such step.
 */
#include "instruments/ManometerController.h"

#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "ui/controls/WorldSpaceText.h"

namespace Quorvanta::Instruments::ConvertLegacy {

void ManometerController::RemapRefs(const engine::RefRemap& remap) {
  engine::Behaviour::RemapRefs(remap);
  remap(windowsList);
  remap(interiorDoorsList);
  remap(exteriorDoorsList);
  remap(blowerDoor);
  remap(ductBlasterObject);
  remap(manometerLeft);
  remap(manometerRight);
  remap(modeLeft);
  remap(modeRight);
  remap(valueLeft);
  remap(valueRight);
  remap(mainCamera);
}

}  // namespace Quorvanta::Instruments::ConvertLegacy
