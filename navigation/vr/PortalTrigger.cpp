/*
 * Puts the controllers listed at a portal end back under the VR rig when that end is disabled or
 * destroyed, and empties the lists of both ends.
 */
#include "navigation/vr/PortalTrigger.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/reflect/TypeBuilder.h"
#include "navigation/VrController.h"
#include "navigation/vr/VrRigSetup.h"

namespace Quorvanta::VR {

QV_REGISTER_TYPES(PortalTrigger) {
  engine::RegisterClass<PortalTrigger>("Quorvanta.VR.PortalTrigger", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("isEntrance", &PortalTrigger::isEntrance)
      .Field("allowOthers", &PortalTrigger::allowOthers);
}

void ReturnControllerToRig(VrController* controller) {
  VrRigSetup* rig = VrRigSetup::Instance();
  if (controller == nullptr || rig == nullptr) return;
  // A controller already under the rig is left alone, so its parent is not set again.
  if (controller->transform()->parent() == rig->transform()) return;
  controller->transform()->SetParent(rig->transform(), false);
}

// Emptying the list makes a repeat harmless: if OnDestroy follows OnDisable, the loop finds
// nothing left to return.
void PortalTrigger::ReturnHands() {
  for (const auto& hand : handsInPortal)
    ReturnControllerToRig(hand.get());
  handsInPortal.clear();
  if (PortalTrigger* other = otherTrigger.get()) other->handsInPortal.clear();
}

void PortalTrigger::OnDisable() {
  ReturnHands();
}
void PortalTrigger::OnDestroy() {
  ReturnHands();
}

void PortalTrigger::RemapRefs(const engine::RefRemap& remap) {
  remap(rigProxy);
  remap(otherTrigger);
  for (auto& hand : handsInPortal)
    remap(hand);
}

}  // namespace Quorvanta::VR
