#pragma once

#include <vector>

namespace engine {

// One key of a curve: a value at a time.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
};

// A curve through keys, linear between them and flat beyond the first and last key.
// Keys are kept sorted by time.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  // Adds a key in time order; a key at an existing time replaces its value.
  void AddKey(float time, float value);
  // The curve's value at `time`; 1 for a curve without keys.
  float Evaluate(float time) const;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
