/*
 * Builds a row of colours around a root by converting it to HSB, shifting one component and
 * converting back. The comparison declared in ColorExtension.h is defined here as well.
 */
#include "ui/style/ColorSchemeGenerator.h"

#include <cmath>

#include "core/SystemModule.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/TypeBuilder.h"
#include "ui/style/ColorExtension.h"
#include "ui/style/HSBColor.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(ColorSchemeGenerator) {
  engine::RegisterClass<ColorSchemeGenerator>("Quorvanta.UI.ColorSchemeGenerator", kSystemModule,
                                              registry)
      .Base<engine::Behaviour>()
      .Field("rootColor", &ColorSchemeGenerator::rootColor)
      .Field("distance", &ColorSchemeGenerator::distance);
}

void ColorSchemeGenerator::Generate() {
  const HSBColor root = HSBColor::FromColor(rootColor);
  const auto shifted = [&](float by) {
    HSBColor value = root;
    switch (colorSchemeType) {
      case ColorSchemeType::hue:
        value.h += by;
        break;
      case ColorSchemeType::saturation:
        value.s += by;
        break;
      case ColorSchemeType::brightness:
        value.b += by;
        break;
    }
    return value.ToColor();
  };
  // Starts the list over; as Update calls this every frame, it would otherwise grow without end.
  colorScheme.assign(1, rootColor);
  // Each pass adds one colour at either end, so the largest step lies outermost. Pass 0 adds the
  // unshifted root on both sides, which makes 1 + 2 * 6 = 13 entries with rootColor at index 6.
  for (int i = 0; i <= 5; ++i) {
    const float c = distance * static_cast<float>(i);
    colorScheme.insert(colorScheme.begin(), shifted(c));
    colorScheme.push_back(shifted(-c));
  }
}

bool ColorExtension::Approximately(const engine::Color& color, const engine::Color& other,
                                   bool compareAlpha) {
  return engine::Mathf::Approximately(color.r, other.r) &&
         engine::Mathf::Approximately(color.g, other.g) &&
         engine::Mathf::Approximately(color.b, other.b) &&
         (!compareAlpha || engine::Mathf::Approximately(color.a, other.a));
}

}  // namespace Quorvanta::UI
