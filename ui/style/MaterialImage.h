#pragma once

#include <cstdint>

#include "engine/ui/graphics/Image.h"
#include "ui/style/IThemeStylable.h"
#include "ui/style/StyleColor.h"

namespace Quorvanta::UI {

// An image coloured from the theme; fades to the new colour when the theme changes.
class MaterialImage : public engine::Image, public IThemeStylable {
 public:
  QV_CLONEABLE(MaterialImage)

  StyleColor imageColor{"Black"};
  // Keep the graphic's own alpha through theme changes.
  bool ignoreAlpha = false;
  int32_t stylableTween = -1;

  void Style(float tweenDuration, float delay) override;
  // Uses another theme colour: at once (alpha included) or restyled over 2 s.
  void UpdateStyleColor(const StyleColor& color, bool immediate);

  void OnEnable() override;
  void OnDestroy() override;
};

}  // namespace Quorvanta::UI
