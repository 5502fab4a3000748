#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"

namespace engine {

// The occlusion-culling camera's settings: how many rays it samples per frame, over which
// field of view and distance, and how long (frames) a no longer seen object stays drawn.
class OcclusionCamera final : public Behaviour {
 public:
  QV_CLONEABLE(OcclusionCamera)

  int32_t samples = 100;
  float raysFov = 150.0f;
  float viewDistance = 1000.0f;
  int32_t hideDelay = 150;
};

}  // namespace engine
