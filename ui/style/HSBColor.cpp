/*
 * Converts colours between RGB and hue, saturation and brightness, and blends them in that form.
 * Hue is stored as a fraction of the circle but computed in degrees, so both conversions scale by
 * 360. Brightness is the largest channel and saturation is the spread of the channels relative to
 * it.
 */
#include "ui/style/HSBColor.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/NumberFormat.h"

namespace Quorvanta::UI {

HSBColor::HSBColor(const engine::Color& color) : HSBColor(FromColor(color)) {}

HSBColor HSBColor::FromColor(const engine::Color& color) {
  HSBColor out(0.0f, 0.0f, 0.0f, color.a);
  const float r = color.r, g = color.g, b = color.b;
  const float max = std::max({r, g, b});
  const float min = std::min({r, g, b});
  // Black has no hue or saturation, and returning here also avoids dividing by zero below.
  if (max <= 0.0f) return out;
  out.b = max;
  out.s = (max - min) / max;
  float hue = 0.0f;
  const float dif = max - min;
  // Example: (0.5, 0.25, 0.75) has blue on top and dif 0.5, so hue is 240 + 60 * 0.25 / 0.5 = 270,
  // stored as 0.75. Greys have dif 0 and keep hue 0.
  if (dif != 0.0f) {
    if (g == max) {
      hue = 120.0f + 60.0f * (b - r) / dif;
    } else if (b == max) {
      hue = 240.0f + 60.0f * (r - g) / dif;
    } else {
      hue = 60.0f * (g - b) / dif;
      // Red on top with more blue than green gives a negative angle: (1, 0, 0.5) yields -30, which
      // becomes 330.
      if (b > g) hue += 360.0f;
    }
    if (hue < 0.0f) hue += 360.0f;
  }
  out.h = hue / 360.0f;
  return out;
}

engine::Color HSBColor::ToColor(const HSBColor& hsb) {
  float r = hsb.b, g = hsb.b, b = hsb.b;
  if (hsb.s != 0.0f) {
    const float max = hsb.b;
    const float dif = hsb.b * hsb.s;
    const float min = max - dif;
    const float h = hsb.h * 360.0f;
    // Each 60 degree sector holds one channel at max, one at min and slides the third. Hue 270
    // with max 0.75 and min 0.25 gives red 0.25 + 30 * 0.5 / 60 = 0.5.
    if (h < 60.0f) {
      r = max, g = min + h * dif / 60.0f, b = min;
    } else if (h < 120.0f) {
      r = min - (h - 120.0f) * dif / 60.0f, g = max, b = min;
    } else if (h < 180.0f) {
      r = min, g = max, b = min + (h - 120.0f) * dif / 60.0f;
    } else if (h < 240.0f) {
      r = min, g = min - (h - 240.0f) * dif / 60.0f, b = max;
    } else if (h < 300.0f) {
      r = min + (h - 240.0f) * dif / 60.0f, g = min, b = max;
    } else if (h <= 360.0f) {
      r = max, g = min, b = min - (h - 360.0f) * dif / 60.0f;
    } else {
      // A hue above 1 gives black, with alpha kept.
      r = g = b = 0.0f;
    }
  }
  return engine::Color(engine::Mathf::Clamp01(r), engine::Mathf::Clamp01(g),
                       engine::Mathf::Clamp01(b), hsb.a);
}

HSBColor HSBColor::Lerp(const HSBColor& a, const HSBColor& b, float t) {
  float h = 0.0f, s = 0.0f;
  if (a.b == 0.0f) {
    h = b.h, s = b.s;
  } else if (b.b == 0.0f) {
    h = a.h, s = a.s;
  } else {
    if (a.s == 0.0f) {
      h = b.h;
    } else if (b.s == 0.0f) {
      h = a.h;
    } else {
      float angle = engine::Mathf::LerpAngle(a.h * 360.0f, b.h * 360.0f, t);
      // The shorter way may leave the circle, so -5 becomes 355. Exactly 360 stays, which ToColor
      // accepts in its last sector.
      while (angle < 0.0f)
        angle += 360.0f;
      while (angle > 360.0f)
        angle -= 360.0f;
      h = angle / 360.0f;
    }
    s = engine::Mathf::Lerp(a.s, b.s, t);
  }
  return HSBColor(h, s, engine::Mathf::Lerp(a.b, b.b, t), engine::Mathf::Lerp(a.a, b.a, t));
}

std::string HSBColor::ToString() const {
  return "H:" + engine::NumberFormat::General(h) + " S:" + engine::NumberFormat::General(s) +
         " B:" + engine::NumberFormat::General(b);
}

}  // namespace Quorvanta::UI
