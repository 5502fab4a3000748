/*
 * Turns texts into vectors and picks the largest or smallest component of a vector. Parsing is all
 * or nothing: one unreadable component rejects the whole vector.
 */
#include "house/builder/VectorExtension.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace Quorvanta::House {

namespace {

std::optional<float> Number(std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  // from_chars does not accept a leading plus sign, so it is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0.0f;
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be used up: " +2.5 " gives 2.5, while "2.5m" gives none. The finite check
  // is needed because from_chars also reads "inf" and "nan".
  if (text.empty() || ec != std::errc() || stop != end || !std::isfinite(value))
    return std::nullopt;
  return value;
}

}  // namespace

std::optional<engine::Vector3> VectorExtension::Parse(std::string_view x, std::string_view y,
                                                      std::string_view z) {
  auto a = Number(x);
  auto b = Number(y);
  auto c = Number(z);
  if (!a || !b || !c) return std::nullopt;
  return engine::Vector3(*a, *b, *c);
}

std::optional<engine::Vector2> VectorExtension::Parse(std::string_view x, std::string_view y) {
  auto a = Number(x);
  auto b = Number(y);
  if (!a || !b) return std::nullopt;
  return engine::Vector2(*a, *b);
}

// Compares signed values, not magnitudes: (-5, 1, 2) gives 2.
float Vector3Extension::Max(const engine::Vector3& v) {
  return std::max({v.x, v.y, v.z});
}

float Vector3Extension::Min(const engine::Vector3& v) {
  return std::min({v.x, v.y, v.z});
}

}  // namespace Quorvanta::House
