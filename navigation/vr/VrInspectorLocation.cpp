/*
 * Links a standing place to its inspection targets by storing this object in each listed target's
 * VrLocation at Start. The remaining fields are only registered and held here as data.
 */
#include "navigation/vr/VrInspectorLocation.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::VR {

QV_REGISTER_TYPES(VrInspectorLocation) {
  engine::RegisterClass<VrInspectorLocation>("Quorvanta.VR.VrInspectorLocation", kSystemModule,
                                             registry)
      .Base<engine::Behaviour>()
      .Field("AssociatedInspectionTargets", &VrInspectorLocation::AssociatedInspectionTargets)
      .Field("LocationName", &VrInspectorLocation::LocationName)
      .Field("targetParent", &VrInspectorLocation::targetParent)
      .Field("SpawnComfortPlatform", &VrInspectorLocation::SpawnComfortPlatform)
      .Field("comfortPlatformSize", &VrInspectorLocation::comfortPlatformSize)
      .Field("RecenterOnTeleport", &VrInspectorLocation::RecenterOnTeleport)
      .Field("playerScale", &VrInspectorLocation::playerScale);
}

void VrInspectorLocation::Start() {
  for (const auto& target : AssociatedInspectionTargets) {
    // Empty entries are skipped. A target listed by two locations ends up with the one whose Start
    // runs last.
    if (ViewHandling::InspectionTarget* t = target.get()) t->VrLocation = this;
  }
}

void VrInspectorLocation::RemapRefs(const engine::RefRemap& remap) {
  // The loop takes each element by reference, since remapping a copy would leave the stored list
  // pointing at the old targets.
  for (auto& target : AssociatedInspectionTargets)
    remap(target);
  remap(targetParent);
}

}  // namespace Quorvanta::VR
