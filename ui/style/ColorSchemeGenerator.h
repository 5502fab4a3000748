#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace Quorvanta::UI {

// An authoring aid: every frame, a scheme of 13 colours around a root colour, stepping
// one HSB component by `distance`.
class ColorSchemeGenerator : public engine::Behaviour {
 public:
  QV_CLONEABLE(ColorSchemeGenerator)

  enum class ColorSchemeType : int32_t { hue = 0, saturation = 1, brightness = 2 };

  ColorSchemeType colorSchemeType = ColorSchemeType::saturation;
  engine::Color rootColor;
  std::vector<engine::Color> colorScheme;
  float distance = 0.1f;

  // +5d, ..., +0, the root, -0, ..., -5d.
  void Generate();
  void Update() override { Generate(); }
};

}  // namespace Quorvanta::UI
