#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// One key of a curve: a value at a time, with the slopes the curve leaves it with
// (outTangent) and reaches it with (inTangent). An infinite slope holds the key's value up
// to the next key. The weights are kept as authored; no evaluation uses them.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
  float inWeight = 0.0f;
  float outWeight = 0.0f;
  int32_t weightedMode = 0;
};

// A curve through keys. Keys are kept sorted by time. Evaluate is linear between keys and
// flat beyond the first and last key (the curves code builds, such as a line's width);
// EvaluateWithTangents follows the authored tangents (a cubic Hermite segment between
// two keys) and repeats the keys' span beyond them by the wrap modes.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  const std::vector<Keyframe>& keys() const { return keys_; }
  // Replaces the keys (sorted by time; of keys at one time the last is kept).
  void keys(const std::vector<Keyframe>& list);
  int length() const { return static_cast<int>(keys_.size()); }
  // Adds a key in time order; a key at an existing time replaces its value.
  void AddKey(float time, float value);
  // The curve's value at `time`; 1 for a curve without keys.
  float Evaluate(float time) const;
  // The curve's value at `time` by its tangents and wrap modes; 1 for a curve without keys.
  float EvaluateWithTangents(float time) const;

  // Before the first key (pre) and after the last (post): kLoop repeats the span,
  // kPingPong runs it back and forth, anything else holds the end key's value.
  static constexpr int32_t kLoop = 2;
  static constexpr int32_t kPingPong = 4;
  static constexpr int32_t kClampForever = 8;
  int32_t preWrapMode = kClampForever;
  int32_t postWrapMode = kClampForever;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
