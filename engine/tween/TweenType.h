#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/tween/Ease.h"

// The easing numbering of the UI kit's value tween service. Scenes store these numbers
// (for example a tween record's curve), so each number keeps its curve.
namespace engine::Tween {

enum class TweenType : int32_t {
  Custom = 0,  // no curve of its own: runs as Linear
  Linear = 1,
  Overshoot = 2,
  Bounce = 3,
  EaseInCubed = 4,
  EaseInQuint = 5,
  EaseInSept = 6,
  EaseOutCubed = 7,
  EaseOutQuint = 8,
  EaseOutSept = 9,
  EaseInOutCubed = 10,
  EaseInOutQuint = 11,
  EaseInOutSept = 12,
  SoftEaseOutCubed = 13,
  SoftEaseOutQuint = 14,
  SoftEaseOutSept = 15,
  Shake = 16,
};

// The curve of a type.
Ease ToEase(TweenType type);

// The curve of a stored number; a number outside 0..16 runs as Linear, like Custom.
Ease EaseOfNumber(int32_t number);

// Member names, for documents and logs.
std::string_view TweenTypeName(TweenType type);
std::optional<TweenType> ParseTweenType(std::string_view name);

}  // namespace engine::Tween
