/*
 * Makes the authoring camera known to the reflection registry by its type name; no field is
 * listed, `active` included.
 */
#include "navigation/InspectorTargetEditCamera.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::ViewHandling {

QV_REGISTER_TYPES(InspectorTargetEditCamera) {
  engine::RegisterClass<InspectorTargetEditCamera>(
      "Quorvanta.ViewHandling.InspectorTargetEditCamera", kSystemModule, registry);
}

}  // namespace Quorvanta::ViewHandling
