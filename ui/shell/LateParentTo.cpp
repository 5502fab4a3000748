/*
 * Writes an object's world rotation and position from a target's in each LateUpdate, so that it
 * moves along without being parented. Without a target the object stays where it is.
 */
#include "ui/shell/LateParentTo.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Time.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(LateParentTo) {
  engine::RegisterClass<LateParentTo>("Quorvanta.UI.LateParentTo", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("target", &LateParentTo::target)
      .Field("offset", &LateParentTo::offset)
      .Field("startRotation", &LateParentTo::startRotation)
      .Field("lockXrotation", &LateParentTo::lockXrotation)
      .Field("lockYrotation", &LateParentTo::lockYrotation)
      .Field("lockZrotation", &LateParentTo::lockZrotation)
      .Field("followSpeed", &LateParentTo::followSpeed);
}

void LateParentTo::LateUpdate() {
  const engine::Transform* followed = target.get();
  if (followed == nullptr) return;
  engine::Vector3 angles = followed->eulerAngles();
  // A locked axis is set to world angle 0; it does not keep the follower's own angle.
  if (lockXrotation) angles.x = 0.0f;
  if (lockYrotation) angles.y = 0.0f;
  if (lockZrotation) angles.z = 0.0f;
  const engine::Quaternion aim = engine::Quaternion::Euler(angles);
  engine::Transform* own = transform();
  // Exactly -1 skips the Slerp. Other speeds are scaled by the frame time: 3 at 0.02 s gives a
  // factor of 0.06.
  const engine::Quaternion turned =
      followSpeed == -1.0f ? aim
                           : engine::Quaternion::Slerp(own->rotation(), aim,
                                                       followSpeed * engine::Time::deltaTime());
  own->rotation(turned * engine::Quaternion::Euler(startRotation));
  // Must follow the rotation, because TransformVector turns the offset by it; in the other order
  // the offset would lag one step behind.
  own->position(followed->position() + own->TransformVector(offset));
}

void LateParentTo::RemapRefs(const engine::RefRemap& remap) {
  remap(target);
}

}  // namespace Quorvanta::UI
