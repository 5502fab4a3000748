/*
 * Exposes a target's framing settings to the reflection registry and gives the target a usable
 * location name when it wakes.
 */
#include "navigation/InspectionTarget.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::ViewHandling {

QV_REGISTER_TYPES(InspectionTarget) {
  engine::RegisterClass<InspectionTarget>("Quorvanta.ViewHandling.InspectionTarget", kSystemModule,
                                          registry)
      .Base<engine::Behaviour>()
      .Field("LocationName", &InspectionTarget::LocationName)
      .Field("TransitionTime", &InspectionTarget::TransitionTime)
      .Field("StartDistance", &InspectionTarget::StartDistance)
      .Field("StartAngle", &InspectionTarget::StartAngle)
      .Field("MinDistance", &InspectionTarget::MinDistance)
      .Field("MaxDistance", &InspectionTarget::MaxDistance);
}

void InspectionTarget::Awake() {
  // A name that is already set wins. An object called "Pump" with an empty LocationName becomes
  // location "Pump"; without this the teleport menu, which lists LocationName, would offer a blank
  // entry for it.
  if (LocationName.empty() && sceneObject() != nullptr) LocationName = sceneObject()->name();
}

}  // namespace Quorvanta::ViewHandling
