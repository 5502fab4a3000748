#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "interaction/StateTransitionCondition.h"

namespace Quorvanta::InteractionSystem {

// One way of interacting that an object offers a device; the device picks its progress
// rule by `type`.
struct InteractionArgs {
  virtual ~InteractionArgs() = default;
  StateTransitionCondition type = StateTransitionCondition::None;
};

struct PlacementArgs : InteractionArgs {
  // The drop targets under the carried object are told every frame that they were reached.
  bool InteractOnTouch = false;
  // Snap filter of the drop targets.
  std::string filter;
  // The drop target; none: a release over no drop target counts.
  engine::Ref<engine::Transform> target;
  // A release over no drop target also counts.
  bool offPosition = false;
};

struct PushPullTwistArgs : InteractionArgs {
  engine::Ref<engine::Transform> start;
  engine::Ref<engine::Transform> end;
  // World position and Euler angles of the object when the record was made.
  engine::Vector3 basePosition;
  engine::Vector3 baseRotation;
};

struct ShakeArgs : InteractionArgs {
  // Movement that counts as a full shake.
  float amount = 0.0f;
  // Slowest counted movement, world units per second.
  float minSpeed = 0.0f;
};

}  // namespace Quorvanta::InteractionSystem
