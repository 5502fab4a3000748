/*
 * Maps stored curve numbers to easing curves and type names through one constant table, in which a
 * row's position equals its enum value. Lookups by number index the table directly after a range
 * check, while parsing a name scans the same rows, so a name given out here parses back to its own
 * type.
 */
#include "engine/tween/TweenType.h"

#include <iterator>

namespace engine::Tween {
namespace {

// Row i must hold the type whose value is i: lookups by number never compare `type`, so a
// misplaced row would silently give another type's curve and name.
struct Entry {
  TweenType type;
  std::string_view name;
  Ease ease;
};

// Indexed by number.
constexpr Entry kEntries[] = {
    {TweenType::Custom, "Custom", Ease::Linear},
    {TweenType::Linear, "Linear", Ease::Linear},
    {TweenType::Overshoot, "Overshoot", Ease::OutBack},
    {TweenType::Bounce, "Bounce", Ease::OutBounce},
    {TweenType::EaseInCubed, "EaseInCubed", Ease::InCubic},
    {TweenType::EaseInQuint, "EaseInQuint", Ease::InQuint},
    {TweenType::EaseInSept, "EaseInSept", Ease::InSept},
    {TweenType::EaseOutCubed, "EaseOutCubed", Ease::OutCubic},
    {TweenType::EaseOutQuint, "EaseOutQuint", Ease::OutQuint},
    {TweenType::EaseOutSept, "EaseOutSept", Ease::OutSept},
    {TweenType::EaseInOutCubed, "EaseInOutCubed", Ease::InOutCubic},
    {TweenType::EaseInOutQuint, "EaseInOutQuint", Ease::InOutQuint},
    {TweenType::EaseInOutSept, "EaseInOutSept", Ease::InOutSept},
    {TweenType::SoftEaseOutCubed, "SoftEaseOutCubed", Ease::SoftOutCubic},
    {TweenType::SoftEaseOutQuint, "SoftEaseOutQuint", Ease::SoftOutQuint},
    {TweenType::SoftEaseOutSept, "SoftEaseOutSept", Ease::SoftOutSept},
    {TweenType::Shake, "Shake", Ease::Shake},
};

// Follows the table's length: 17 rows make 0 to 16 the valid indices.
constexpr int32_t kCount = static_cast<int32_t>(std::size(kEntries));

}  // namespace

Ease EaseOfNumber(int32_t number) {
  if (number < 0 || number >= kCount) return Ease::Linear;
  return kEntries[number].ease;
}

Ease ToEase(TweenType type) {
  return EaseOfNumber(static_cast<int32_t>(type));
}

std::string_view TweenTypeName(TweenType type) {
  const auto number = static_cast<int32_t>(type);
  // A cast value outside the table, such as 17, gives an empty view.
  if (number < 0 || number >= kCount) return {};
  return kEntries[number].name;
}

std::optional<TweenType> ParseTweenType(std::string_view name) {
  for (const auto& entry : kEntries) {
    // The match is exact and case-sensitive, so "linear" finds nothing.
    if (entry.name == name) return entry.type;
  }
  return std::nullopt;
}

}  // namespace engine::Tween
