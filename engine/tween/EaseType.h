#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/tween/Ease.h"

// The easing and loop numbering of the scene tween engine (the one whose tweens are configured
// by argument tables on scene objects). Scenes store these numbers and names, so each keeps its
// meaning.
namespace engine {

enum class EaseType : int32_t {
  easeInQuad = 0,
  easeOutQuad = 1,
  easeInOutQuad = 2,
  easeInCubic = 3,
  easeOutCubic = 4,
  easeInOutCubic = 5,
  easeInQuart = 6,
  easeOutQuart = 7,
  easeInOutQuart = 8,
  easeInQuint = 9,
  easeOutQuint = 10,
  easeInOutQuint = 11,
  easeInSine = 12,
  easeOutSine = 13,
  easeInOutSine = 14,
  easeInExpo = 15,
  easeOutExpo = 16,
  easeInOutExpo = 17,
  easeInCirc = 18,
  easeOutCirc = 19,
  easeInOutCirc = 20,
  linear = 21,
  spring = 22,
  easeInBounce = 23,
  easeOutBounce = 24,
  easeInOutBounce = 25,
  easeInBack = 26,
  easeOutBack = 27,
  easeInOutBack = 28,
  easeInElastic = 29,
  easeOutElastic = 30,
  easeInOutElastic = 31,
  punch = 32,
};

// Used where no easing is given (and for a stored number outside 0..32).
inline constexpr EaseType kDefaultEaseType = EaseType::easeOutExpo;

enum class LoopType : int32_t {
  none = 0,
  loop = 1,      // restarts from the start value at the end of each cycle
  pingPong = 2,  // runs back and forth
};

Ease ToEase(EaseType type);
Ease EaseOfEaseTypeNumber(int32_t number);

// Member names ("easeOutExpo"); parsing ignores ASCII case, as names typed into scene fields
// vary in case. Unknown or empty names give nullopt: the caller applies its default.
std::string_view EaseTypeName(EaseType type);
std::optional<EaseType> ParseEaseType(std::string_view name);

std::string_view LoopTypeName(LoopType type);
std::optional<LoopType> ParseLoopType(std::string_view name);

}  // namespace engine
