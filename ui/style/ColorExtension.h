#pragma once

#include "engine/math/Color.h"

namespace Quorvanta::UI::ColorExtension {

// The colour with one channel replaced.
inline engine::Color WithAlpha(engine::Color color, float alpha) {
  color.a = alpha;
  return color;
}
inline engine::Color SetAlpha(engine::Color color, float alpha) {
  return WithAlpha(color, alpha);
}
inline engine::Color SetRed(engine::Color color, float value) {
  color.r = value;
  return color;
}
inline engine::Color SetGreen(engine::Color color, float value) {
  color.g = value;
  return color;
}
inline engine::Color SetBlue(engine::Color color, float value) {
  color.b = value;
  return color;
}
// Red, green and blue approximately equal; alpha too with `compareAlpha`.
bool Approximately(const engine::Color& color, const engine::Color& other, bool compareAlpha);

}  // namespace Quorvanta::UI::ColorExtension
