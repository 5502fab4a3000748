/*
 * Converts colours between floats and bytes, sRGB and linear light, and RGB and HSV, and blends
 * them. Lerp in both types clamps t and hands over to LerpUnclamped. Conversion to bytes rounds
 * while byte blending truncates, so blending before or after converting can give different bytes.
 */
#include "engine/math/Color.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// The sRGB curve is a straight line near zero; negative channels take that branch too, so pow gets
// no negative base.
float ToLinear(float c) {
  if (c <= 0.04045f) return c / 12.92f;
  return std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float ToGamma(float c) {
  if (c <= 0.0031308f) return c * 12.92f;
  return 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

uint8_t ToByte(float c) {
  return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(c) * 255.0f));
}

uint8_t LerpByte(uint8_t from, uint8_t to, float t) {
  // Truncates towards zero as the engine does; clamped so that unclamped blends stay bytes.
  const float v = static_cast<float>(from) + (static_cast<float>(to) - from) * t;
  // Halfway from 0 to 255 is 127.5, stored as 127. The clamp must precede the cast, since
  // converting an out-of-range float to a byte is undefined.
  return static_cast<uint8_t>(Mathf::Clamp(v, 0.0f, 255.0f));
}

}  // namespace

Color::Color(const Color32& c)
    : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

Color Color::linear() const {
  return {ToLinear(r), ToLinear(g), ToLinear(b), a};
}
Color Color::gamma() const {
  return {ToGamma(r), ToGamma(g), ToGamma(b), a};
}

float Color::maxColorComponent() const {
  return Mathf::Max(Mathf::Max(r, g), b);
}

Color Color::Lerp(const Color& from, const Color& to, float t) {
  return LerpUnclamped(from, to, Mathf::Clamp01(t));
}

Color Color::LerpUnclamped(const Color& from, const Color& to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

void Color::RGBToHSV(const Color& c, float& h, float& s, float& v) {
  const float max = Mathf::Max(Mathf::Max(c.r, c.g), c.b);
  const float min = Mathf::Min(Mathf::Min(c.r, c.g), c.b);
  const float delta = max - min;
  v = max;
  s = max > 0.0f ? delta / max : 0.0f;
  // Greys have no hue; returning 0 here also avoids dividing by a zero delta.
  if (delta <= 0.0f) {
    h = 0.0f;
    return;
  }
  float sector;
  // Hue is counted in sixths of the circle, centred on red 0, green 2 and blue 4. For (1, 0, 0.5)
  // the sector is -0.5, so h is about -0.083 and wraps to 0.917.
  if (max == c.r)
    sector = (c.g - c.b) / delta;
  else if (max == c.g)
    sector = 2.0f + (c.b - c.r) / delta;
  else
    sector = 4.0f + (c.r - c.g) / delta;
  h = sector / 6.0f;
  if (h < 0.0f) h += 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
  Color out{v, v, v, 1.0f};
  // A hue that is infinite or NaN has no sector to cast to int, so the grey of value v stands.
  if (s > 0.0f && std::isfinite(h)) {
    const float h6 = (h - std::floor(h)) * 6.0f;  // hue wraps around
    // A tiny negative hue can round to a full 6.0 above; the remainder brings it back to sector 0.
    const int sector = static_cast<int>(h6) % 6;
    const float f = h6 - std::floor(h6);
    const float p = v * (1.0f - s);
    // Within a sector p is the lowest channel, q falls and t rises. With h 0.25, s 1 and v 1, h6
    // is 1.5, so sector 1 gives (0.5, 1, 0).
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
      case 0:
        out = {v, t, p, 1.0f};
        break;
      case 1:
        out = {q, v, p, 1.0f};
        break;
      case 2:
        out = {p, v, t, 1.0f};
        break;
      case 3:
        out = {p, q, v, 1.0f};
        break;
      case 4:
        out = {t, p, v, 1.0f};
        break;
      default:
        out = {v, p, q, 1.0f};
        break;
    }
  }
  if (!hdr) {
    out.r = Mathf::Clamp01(out.r);
    out.g = Mathf::Clamp01(out.g);
    out.b = Mathf::Clamp01(out.b);
  }
  return out;
}

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::Lerp(const Color32& from, const Color32& to, float t) {
  return LerpUnclamped(from, to, Mathf::Clamp01(t));
}

Color32 Color32::LerpUnclamped(const Color32& from, const Color32& to, float t) {
  return {LerpByte(from.r, to.r, t), LerpByte(from.g, to.g, t), LerpByte(from.b, to.b, t),
          LerpByte(from.a, to.a, t)};
}

}  // namespace engine
