/*
 * Translates between stored easing and loop numbers, their names and the Ease curves. One table
 * serves the easing lookups: by index when the input is a number, by a linear search when it is a
 * name. An easing number out of range still yields a curve, the default one, whereas the name and
 * parse functions report unknown input as an empty view or nullopt.
 */
#include "engine/tween/EaseType.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace engine {
namespace {

// Ties one stored number to its name and curve. Lookups by number use the position in the table
// and ignore the type field, which ParseEaseType returns, so position and enum value must agree.
struct Entry {
  EaseType type;
  std::string_view name;
  Ease ease;
};

// Indexed by number.
constexpr Entry kEntries[] = {
    {EaseType::easeInQuad, "easeInQuad", Ease::InQuad},
    {EaseType::easeOutQuad, "easeOutQuad", Ease::OutQuad},
    {EaseType::easeInOutQuad, "easeInOutQuad", Ease::InOutQuad},
    {EaseType::easeInCubic, "easeInCubic", Ease::InCubic},
    {EaseType::easeOutCubic, "easeOutCubic", Ease::OutCubic},
    {EaseType::easeInOutCubic, "easeInOutCubic", Ease::InOutCubic},
    {EaseType::easeInQuart, "easeInQuart", Ease::InQuart},
    {EaseType::easeOutQuart, "easeOutQuart", Ease::OutQuart},
    {EaseType::easeInOutQuart, "easeInOutQuart", Ease::InOutQuart},
    {EaseType::easeInQuint, "easeInQuint", Ease::InQuint},
    {EaseType::easeOutQuint, "easeOutQuint", Ease::OutQuint},
    {EaseType::easeInOutQuint, "easeInOutQuint", Ease::InOutQuint},
    {EaseType::easeInSine, "easeInSine", Ease::InSine},
    {EaseType::easeOutSine, "easeOutSine", Ease::OutSine},
    {EaseType::easeInOutSine, "easeInOutSine", Ease::InOutSine},
    {EaseType::easeInExpo, "easeInExpo", Ease::InExpo},
    {EaseType::easeOutExpo, "easeOutExpo", Ease::OutExpo},
    {EaseType::easeInOutExpo, "easeInOutExpo", Ease::InOutExpo},
    {EaseType::easeInCirc, "easeInCirc", Ease::InCirc},
    {EaseType::easeOutCirc, "easeOutCirc", Ease::OutCirc},
    {EaseType::easeInOutCirc, "easeInOutCirc", Ease::InOutCirc},
    {EaseType::linear, "linear", Ease::Linear},
    {EaseType::spring, "spring", Ease::Spring},
    {EaseType::easeInBounce, "easeInBounce", Ease::InBounce},
    {EaseType::easeOutBounce, "easeOutBounce", Ease::OutBounce},
    {EaseType::easeInOutBounce, "easeInOutBounce", Ease::InOutBounce},
    {EaseType::easeInBack, "easeInBack", Ease::InBack},
    {EaseType::easeOutBack, "easeOutBack", Ease::OutBack},
    {EaseType::easeInOutBack, "easeInOutBack", Ease::InOutBack},
    {EaseType::easeInElastic, "easeInElastic", Ease::InElastic},
    {EaseType::easeOutElastic, "easeOutElastic", Ease::OutElastic},
    {EaseType::easeInOutElastic, "easeInOutElastic", Ease::InOutElastic},
    {EaseType::punch, "punch", Ease::Punch},
};

// Taken from the table, so the range checks follow its length.
constexpr int32_t kCount = static_cast<int32_t>(std::size(kEntries));

// Positions match the LoopType values; both loop functions convert between index and enum by a
// cast.
constexpr std::string_view kLoopNames[] = {"none", "loop", "pingPong"};

// The sizes are compared first because std::equal reads as many characters from b as a has. The
// casts to unsigned char are needed because std::tolower is undefined for negative char values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// Takes a raw number as stored in a scene. For example, -1 and 33 both fall back to easeOutExpo,
// while 21 gives Linear.
Ease EaseOfEaseTypeNumber(int32_t number) {
  if (number < 0 || number >= kCount) number = static_cast<int32_t>(kDefaultEaseType);
  return kEntries[number].ease;
}

// Goes through the number so that an enum value cast from bad data gets the same fallback.
Ease ToEase(EaseType type) {
  return EaseOfEaseTypeNumber(static_cast<int32_t>(type));
}

// Unlike the curve lookup there is no default here: an out-of-range value gives an empty view. The
// views returned refer to string literals and stay valid.
std::string_view EaseTypeName(EaseType type) {
  const auto number = static_cast<int32_t>(type);
  if (number < 0 || number >= kCount) return {};
  return kEntries[number].name;
}

// Matches whole names, so "EASEINQUAD" is found but "easeIn" is not. An empty name equals no entry
// and gives nullopt.
std::optional<EaseType> ParseEaseType(std::string_view name) {
  for (const auto& entry : kEntries) {
    if (EqualsIgnoringCase(entry.name, name)) return entry.type;
  }
  return std::nullopt;
}

std::string_view LoopTypeName(LoopType type) {
  const auto number = static_cast<int32_t>(type);
  if (number < 0 || number >= static_cast<int32_t>(std::size(kLoopNames))) return {};
  return kLoopNames[number];
}

// The index of the matching name is the enum value, so "PINGPONG" gives 2, pingPong.
std::optional<LoopType> ParseLoopType(std::string_view name) {
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kLoopNames)); ++i) {
    if (EqualsIgnoringCase(kLoopNames[i], name)) return static_cast<LoopType>(i);
  }
  return std::nullopt;
}

}  // namespace engine
