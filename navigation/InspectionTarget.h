#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace Quorvanta::ViewHandling {

// A viewpoint of the inspection camera and a teleport location, found by LocationName.
class InspectionTarget : public engine::Behaviour {
 public:
  QV_CLONEABLE(InspectionTarget)

  // The name used everywhere to find the target; an empty name becomes the scene
  // object's name when the target wakes.
  std::string LocationName;
  // Duration of the fly-in, seconds.
  float TransitionTime = 0.5f;
  // Camera distance of the start view.
  float StartDistance = 1.0f;
  // Pitch (x) and yaw (y) of the start view, degrees, relative to the target's forward.
  engine::Vector2 StartAngle = engine::Vector2(0.0f, 0.0f);
  float MinDistance = 0.1f;
  float MaxDistance = 1.0f;

 protected:
  void Awake() override;
};

}  // namespace Quorvanta::ViewHandling
