#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Color.h"

// HTML colour text: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits in either case) and
// the colour names red, cyan, blue, darkblue, lightblue, purple, yellow, lime, fuchsia,
// white, silver, grey, black, orange, brown, maroon, green, olive, navy, teal, aqua and
// magenta (in any case).
namespace engine::ColorUtility {

// The colour, or nullopt for text that is neither form.
std::optional<Color> TryParseHtmlString(std::string_view text);
// "RRGGBB" and "RRGGBBAA", upper case, without "#"; channels clamped and rounded to bytes.
std::string ToHtmlStringRGB(const Color& color);
std::string ToHtmlStringRGBA(const Color& color);

}  // namespace engine::ColorUtility
