#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace Quorvanta::UI {

// Makes its object follow another in the late step without being its child: the
// followed object's rotation (locked axes zeroed, reached at once or turned toward at
// followSpeed per second) plus a start rotation, and its position plus an offset taken in
// the follower's own axes and scale.
class LateParentTo : public engine::Behaviour {
 public:
  QV_CLONEABLE(LateParentTo)

  engine::Ref<engine::Transform> target;
  engine::Vector3 offset;
  // Euler angles in degrees.
  engine::Vector3 startRotation;
  bool lockXrotation = false;
  bool lockYrotation = false;
  bool lockZrotation = false;
  // Fraction of the remaining turn per second; -1 follows at once.
  float followSpeed = -1.0f;

  void LateUpdate() override;
  void RemapRefs(const engine::RefRemap& remap) override;
};

}  // namespace Quorvanta::UI
