/*
 * Turns property values into label text, needle angles and anchor positions, and reads and writes
 * the numbers of the editor prompts. The functions keep no state and use to_chars and from_chars,
 * which ignore the process locale. Fraction feeds CircularAngle and LinearTarget, and both of
 * these clamp the margin themselves.
 */
#include "diagrams/overlays/PropertyOverlayMath.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Quorvanta::UI::ResourceUI::PropertyOverlayMath {

std::string FixedOneDecimal(float value) {
  // to_chars would write its own short forms for these, so they are spelled out. The longest
  // finite float has 39 digits, which with sign and decimal fits the buffer easily.
  if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 1);
  return std::string(buffer, result.ptr);
}

std::string FormatLabel(std::string_view label, float value) {
  static constexpr std::string_view kPlaceholder = "{0}";
  std::string out;
  out.reserve(label.size() + 8);
  size_t from = 0;
  for (size_t at = label.find(kPlaceholder); at != std::string_view::npos;
       at = label.find(kPlaceholder, from)) {
    out.append(label.substr(from, at - from));
    out += FixedOneDecimal(value);
    // The search resumes behind the placeholder in the label, so inserted text is not searched
    // again.
    from = at + kPlaceholder.size();
  }
  out.append(label.substr(from));
  return out;
}

std::string ReadableFloat(float value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

std::optional<float> ReadFloat(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);
  // from_chars does not accept a leading plus sign.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  float value = 0.0f;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // Refuses numbers out of range and any leftover text, so "12abc" gives nothing and not 12.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

float ClampMargin(float margin) {
  if (!(margin >= 0.0f)) return 0.0f;  // NaN too
  return std::min(margin, 0.5f);
}

float Fraction(float value, engine::Vector2 scale) {
  const float width = scale.y - scale.x;
  if (width == 0.0f) return 0.0f;
  return (value - scale.x) / width;
}

float CircularAngle(float t, float margin) {
  const float m = ClampMargin(margin);
  // With margin 0.1 the needle runs from -144 degrees at t = 0 to 144 at t = 1; with margin 0.5 it
  // stands at 0 for every finite t.
  return 360.0f * m - 180.0f + t * (1.0f - 2.0f * m) * 360.0f;
}

float LinearTarget(float t, float margin) {
  const float m = ClampMargin(margin);
  // With margin 0.1 the needle runs from 0.1 to 0.9 of the width.
  return m + t * (1.0f - 2.0f * m);
}

}  // namespace Quorvanta::UI::ResourceUI::PropertyOverlayMath
