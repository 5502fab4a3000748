#include "engine/render/Gradient.h"

#include <algorithm>

namespace engine {

namespace {

// The value of keys (time order) at `time`: mixed between the two around it, or, fixed,
// the first key's at or after it.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float time, bool fixed, Value none, Get get) {
  if (keys.empty()) return none;
  if (time <= keys.front().time) return get(keys.front());
  if (time >= keys.back().time) return get(keys.back());
  const auto next =
      std::find_if(keys.begin(), keys.end(), [time](const Key& key) { return key.time >= time; });
  if (fixed || next->time == time) return get(*next);
  const Key& before = *(next - 1);
  const float span = next->time - before.time;
  const float u = span > 0.0f ? (time - before.time) / span : 1.0f;
  const Value a = get(before), b = get(*next);
  return a + (b - a) * u;
}

}  // namespace

Color Gradient::Evaluate(float time) const {
  const bool fixed = mode == static_cast<int32_t>(GradientMode::Fixed);
  const float alpha =
      Sample(alphaKeys, time, fixed, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
  const Color rgb = Sample(colorKeys, time, fixed, Color::white,
                           [](const GradientColorKey& k) { return k.color; });
  return Color(rgb.r, rgb.g, rgb.b, alpha);
}

}  // namespace engine
