#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Vector2.h"

namespace Quorvanta::UI::ResourceUI {

// The arithmetic and texts of the property value and dial overlays, apart from their views.
namespace PropertyOverlayMath {

// The label with every literal "{0}" replaced by `value` in fixed point with one decimal
// ("." as decimal point, whatever the locale). Other braces are shown as written: the text
// is formatted inside the circuit solve, so it must never fail.
std::string FormatLabel(std::string_view label, float value);

// `value` in fixed point with one decimal, "." as decimal point.
std::string FixedOneDecimal(float value);

// A stored number as an editor prefills it: the shortest text that reads back the same,
// "." as decimal point.
std::string ReadableFloat(float value);

// A whole text read as a number in the invariant form (surrounding blanks allowed).
std::optional<float> ReadFloat(std::string_view text);

// The margin as used: clamped to 0..0.5.
float ClampMargin(float margin);

// Where `value` lies on the scale (x minimum, y maximum), not clamped; 0 when the scale has
// no width, as division by zero would otherwise make it.
float Fraction(float value, engine::Vector2 scale);

// The circular needle's angle in degrees (counter-clockwise, 0 straight up) at fraction t.
float CircularAngle(float t, float margin);

// The linear needle's left anchor, as a fraction of the overlay's width, at fraction t.
float LinearTarget(float t, float margin);

}  // namespace PropertyOverlayMath
}  // namespace Quorvanta::UI::ResourceUI
