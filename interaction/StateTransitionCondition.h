#pragma once

#include <cstdint>

namespace Quorvanta::InteractionSystem {

// What fires a transition of an interactable object; also the kind of an InteractionArgs.
enum class StateTransitionCondition : int32_t {
  None = 0,
  PointerClick = 1,
  PointerUp = 2,
  PointerEnter = 3,
  PointerExit = 4,
  TriggerEnter = 5,
  TriggerExit = 6,
  Time = 7,
  GazeEnter = 8,
  GazeExit = 9,
  PointerDown = 10,
  PlayerEnter = 11,
  PlayerExit = 12,
  PushPull = 13,
  Twist = 14,
  Placement = 15,
  Shake = 16,
  Dialog = 17
};

enum class ConditionalComparator : int32_t {
  GreaterThan = 0,
  LessThan = 1,
  EqualTo = 2,
  NotEqualTo = 3
};

enum class ConditionalCombinationOperator : int32_t { AND = 0, OR = 1, NONE = 2 };

// How a carried object is constrained.
enum class ConstraintType : int32_t {
  None = 0,
  SingleCollider = 1,
  Line = 2,
  SnapOnly = 3,
  AnyCollider = 4
};

}  // namespace Quorvanta::InteractionSystem
