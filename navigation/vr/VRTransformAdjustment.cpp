/*
 * Poses an object by overwriting its local position and Euler angles, either from one fixed pair
 * of offsets or from a list entry chosen by controller model. There is no per-frame work here; the
 * pose changes when a caller invokes Apply or Setup.
 */
#include "navigation/vr/VRTransformAdjustment.h"

#include "core/SystemModule.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::VR {

QV_REGISTER_TYPES(VRTransformAdjustment) {
  engine::RegisterClass<VRTransformAdjustment>("Quorvanta.VR.VRTransformAdjustment", kSystemModule,
                                               registry)
      .Base<engine::Behaviour>()
      .Field("positionOffset", &VRTransformAdjustment::positionOffset)
      .Field("angleOffset", &VRTransformAdjustment::angleOffset);
  engine::RegisterClass<HandPivotAdjuster>("Quorvanta.VR.HandPivotAdjuster", kSystemModule,
                                           registry)
      .Base<engine::Behaviour>();
}

// The offsets replace the local pose instead of adding to it, so a second call changes nothing
// further.
void VRTransformAdjustment::Apply() {
  transform()->localPosition(positionOffset);
  transform()->localEulerAngles(angleOffset);
}

void HandPivotEntry::Apply(engine::Transform& target) const {
  target.localPosition(localPosition);
  target.localEulerAngles(localEulerAngles);
}

void HandPivotAdjuster::Setup(ControllerModel model) {
  for (const HandPivotEntry& entry : pivotEntries) {
    // The loop ends at the first match, so a later entry for the same model has no effect.
    if (entry.model != model) continue;
    entry.Apply(*transform());
    return;
  }
}

}  // namespace Quorvanta::VR
