#pragma once

#include "engine/core/Behaviour.h"

namespace Quorvanta::Tools {

// The collider viewer of development builds: holding U and L together for 3 seconds
// attaches a ColliderDebugger to every box collider (enabled or not) and every enabled
// mesh collider on an active object of the loaded scenes. The chord works once per
// component. In other builds it does nothing.
class CreateDebugDrawers : public engine::Behaviour {
 public:
  QV_CLONEABLE(CreateDebugDrawers)

  static constexpr float kHoldSeconds = 3.0f;

  bool debugging = false;
  // Seconds both keys have been held.
  float timer = 0.0f;

  void Update() override;
};

}  // namespace Quorvanta::Tools
