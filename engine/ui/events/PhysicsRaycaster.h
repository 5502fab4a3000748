#pragma once

#include "engine/core/Layers.h"
#include "engine/ui/events/BaseRaycaster.h"

namespace engine {

// The ray caster of a camera into the physics world: the pointer's ray hits every
// enabled collider on the layers of both the camera's culling mask and `eventMask`, up to
// the far clip plane, nearest first, so that pointer events reach scene objects.
class PhysicsRaycaster final : public BaseRaycaster {
 public:
  QV_CLONEABLE(PhysicsRaycaster)

  LayerMask eventMask = LayerMask(-1);

  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
  // The camera on the same object.
  Camera* eventCamera() const override;
};

}  // namespace engine
