#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// One key of a curve: a value at a time. The tangents and weights are kept as authored
// for documents that carry them; the curve does not use them.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
  float inWeight = 0.0f;
  float outWeight = 0.0f;
  int32_t weightedMode = 0;
};

// A curve through keys, linear between them and flat beyond the first and last key.
// Keys are kept sorted by time. The wrap modes are kept as authored; the curve clamps.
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

  int32_t preWrapMode = 8;
  int32_t postWrapMode = 8;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
