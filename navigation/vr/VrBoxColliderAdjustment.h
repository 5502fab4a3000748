#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class BoxCollider;
}

namespace Quorvanta::VR {

// Gives its object (or ColliderToSet) another collider box in VR than on flat screens.
class VrBoxColliderAdjustment : public engine::Behaviour {
 public:
  QV_CLONEABLE(VrBoxColliderAdjustment)

  engine::Ref<engine::BoxCollider> ColliderToSet;
  engine::Vector3 center;
  engine::Vector3 size = engine::Vector3::one;

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;
};

}  // namespace Quorvanta::VR
