#pragma once

#include <string>

#include "engine/math/Color.h"

namespace Quorvanta::UI {

// A colour as hue (a fraction 0..1 of the colour circle), saturation, brightness and
// alpha.
struct HSBColor {
  float h = 0.0f;
  float s = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  HSBColor() = default;
  HSBColor(float hue, float saturation, float brightness, float alpha)
      : h(hue), s(saturation), b(brightness), a(alpha) {}
  HSBColor(float hue, float saturation, float brightness)
      : HSBColor(hue, saturation, brightness, 1.0f) {}
  explicit HSBColor(const engine::Color& color);

  static HSBColor FromColor(const engine::Color& color);
  static engine::Color ToColor(const HSBColor& hsb);
  engine::Color ToColor() const { return ToColor(*this); }
  // Hue along the shorter way round; a black or grey end takes the other end's hue.
  static HSBColor Lerp(const HSBColor& a, const HSBColor& b, float t);
  // "H:<hue> S:<saturation> B:<brightness>".
  std::string ToString() const;
};

}  // namespace Quorvanta::UI
