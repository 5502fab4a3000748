#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// A screen vignette on a camera's object, as data: the renderer darkens the screen edges
// by `intensity` (0 none, 1 full). Headless it is only recorded.
class Vignette final : public Behaviour {
 public:
  QV_CLONEABLE(Vignette)

  float intensity = 0.0f;
};

}  // namespace engine
