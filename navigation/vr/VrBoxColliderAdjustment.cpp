/*
 * Replaces the size and centre of one box collider with the stored values, once, at Start and only
 * in VR.
 */
#include "navigation/vr/VrBoxColliderAdjustment.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"

namespace Quorvanta::VR {

QV_REGISTER_TYPES(VrBoxColliderAdjustment) {
  engine::RegisterClass<VrBoxColliderAdjustment>("Quorvanta.VR.VrBoxColliderAdjustment",
                                                 kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("ColliderToSet", &VrBoxColliderAdjustment::ColliderToSet)
      .Field("center", &VrBoxColliderAdjustment::center)
      .Field("size", &VrBoxColliderAdjustment::size);
}

void VrBoxColliderAdjustment::Start() {
  if (!engine::Application::isVR()) return;
  engine::BoxCollider* box = ColliderToSet.get();
  // The assigned collider comes first, then the object's own, then a new one, so a missing box is
  // created and not ignored.
  if (box == nullptr) box = GetComponent<engine::BoxCollider>();
  if (box == nullptr) box = sceneObject()->AddComponent<engine::BoxCollider>();
  // Both values are in the collider's local space, so the object's scale still applies: size 2 at
  // scale 0.5 spans 1 unit.
  box->size = size;
  box->center = center;
}

void VrBoxColliderAdjustment::RemapRefs(const engine::RefRemap& remap) {
  remap(ColliderToSet);
}

}  // namespace Quorvanta::VR
