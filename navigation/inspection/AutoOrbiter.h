#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace Quorvanta::ViewHandling {

// Placed next to a target: while it is inspected the camera circles by itself.
class AutoOrbiter : public engine::Behaviour {
 public:
  QV_CLONEABLE(AutoOrbiter)

  // Yaw and pitch in degrees a frame, and a distance step a frame.
  engine::Vector3 orbitAmount;
  // Seconds the orbit lasts before the view re-frames; 0: no limit.
  float timeLimit = 0.0f;
};

}  // namespace Quorvanta::ViewHandling
