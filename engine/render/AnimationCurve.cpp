/*
 * Keeps a curve's keys sorted by time and reads values between them. Both ways of adding keys use
 * a binary search and replace on an equal time, so times stay strictly rising. The two evaluations
 * rely on that order to find the pair of keys around a time.
 */
#include "engine/render/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
  this->keys(keys);
}

void AnimationCurve::keys(const std::vector<Keyframe>& list) {
  keys_.clear();
  for (const Keyframe& key : list) {
    // Finds the first key not earlier than this one: either its twin in time, which is
    // overwritten, or the place to insert.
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
    // Only the value changes; the key keeps its tangents. A new key gets zero tangents.
    at->value = value;
    return;
  }
  keys_.insert(at, Keyframe{time, value});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 1.0f;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The two returns above leave a time strictly inside the span, so `next` has a key before it and
  // is not the end.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  const float span = b.time - a.time;
  // Keys (0, 10) and (2, 20) at time 0.5 give u = 0.25 and the value 12.5.
  const float u = span > 0.0f ? (time - a.time) / span : 0.0f;
  return a.value + (b.value - a.value) * u;
}

namespace {

// `time` moved into [first, first + span] by a wrap mode; unchanged when the mode holds.
float Wrap(float time, float first, float span, int32_t mode) {
  if (!(span > 0.0f)) return time;
  if (mode == AnimationCurve::kLoop) {
    float m = std::fmod(time - first, span);
    // fmod keeps the sign of the time: with first 1 and span 2, time 0.5 gives -0.5, then 1.5, and
    // so 2.5.
    if (m < 0.0f) m += span;
    return first + m;
  }
  if (mode == AnimationCurve::kPingPong) {
    float m = std::fmod(time - first, 2.0f * span);
    if (m < 0.0f) m += 2.0f * span;
    // The second half of the double span runs backwards: with first 0 and span 2, time 3 gives 4 -
    // 3 = 1.
    return first + (m > span ? 2.0f * span - m : m);
  }
  return time;
}

}  // namespace

float AnimationCurve::EvaluateWithTangents(float time) const {
  if (keys_.empty()) return 1.0f;
  const float first = keys_.front().time, last = keys_.back().time;
  const float span = last - first;
  if (time < first) time = Wrap(time, first, span, preWrapMode);
  if (time > last) time = Wrap(time, first, span, postWrapMode);
  // Times that a holding mode left outside the span end here. A loop also lands here on whole
  // spans: over 0 to 2, time 4 wraps to 0 and gives the first key's value.
  if (time <= first) return keys_.front().value;
  if (time >= last) return keys_.back().value;
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  const float dt = b.time - a.time;
  if (!(dt > 0.0f)) return a.value;
  // A stepped key: the value holds until the next key.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  const float u = (time - a.time) / dt;
  const float u2 = u * u, u3 = u2 * u;
  const float h00 = 2.0f * u3 - 3.0f * u2 + 1.0f;
  const float h10 = u3 - 2.0f * u2 + u;
  const float h01 = -2.0f * u3 + 3.0f * u2;
  const float h11 = u3 - u2;
  // Tangents are slopes per unit of time, while u runs from 0 to 1, hence the factor dt. From (0,
  // 0) leaving at slope 2 to (2, 4) arriving at slope 0, time 1 gives 2 + 0.125 * 2 * 2 = 2.5.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
