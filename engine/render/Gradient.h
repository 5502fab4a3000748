#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct GradientColorKey {
  Color color = Color::white;
  float time = 0.0f;
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
};

enum class GradientMode : int32_t { Blend = 0, Fixed = 1 };

// A colour along [0, 1] from colour keys and alpha keys, each in time order. Blend mixes
// the two keys around a time; Fixed holds the colour of the first key at or after it.
// Beyond the first and last key the colour is that key's; no keys give white and opaque.
class Gradient {
 public:
  int32_t mode = static_cast<int32_t>(GradientMode::Blend);
  std::vector<GradientColorKey> colorKeys;
  std::vector<GradientAlphaKey> alphaKeys;

  Color Evaluate(float time) const;
};

}  // namespace engine
