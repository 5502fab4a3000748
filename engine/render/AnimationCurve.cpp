#include "engine/render/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
  this->keys(keys);
}

void AnimationCurve::keys(const std::vector<Keyframe>& list) {
  keys_.clear();
  for (const Keyframe& key : list) {
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                                     [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == key.time) {
      *at = key;
    } else {
      keys_.insert(at, key);
    }
  }
}

void AnimationCurve::AddKey(float time, float value) {
  const auto at = std::lower_bound(keys_.begin(), keys_.end(), time,
                                   [](const Keyframe& k, float t) { return k.time < t; });
  if (at != keys_.end() && at->time == time) {
    at->value = value;
    return;
  }
  keys_.insert(at, Keyframe{time, value});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 1.0f;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  const float span = b.time - a.time;
  const float u = span > 0.0f ? (time - a.time) / span : 0.0f;
  return a.value + (b.value - a.value) * u;
}

}  // namespace engine
