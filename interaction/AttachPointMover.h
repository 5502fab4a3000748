#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace Quorvanta::InteractionSystem {

class InteractionDevice;

// A VR attach point of a carried object, on a segment between two ends; it knows which
// hand it belongs to by its object's name ("Right").
class AttachPointMover : public engine::Behaviour {
 public:
  QV_CLONEABLE(AttachPointMover)

  engine::Ref<engine::Component> interacton;
  engine::Ref<engine::Transform> end1;
  engine::Ref<engine::Transform> end2;
  bool rightHand = false;
  // The VR controller that holds the point; set by the device.
  InteractionDevice* device = nullptr;

  // The point of the segment from start to end nearest to pnt.
  static engine::Vector3 FindNearestPointOnLine(const engine::Vector3& start,
                                                const engine::Vector3& end,
                                                const engine::Vector3& pnt);
  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;
};

}  // namespace Quorvanta::InteractionSystem
