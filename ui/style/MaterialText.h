#pragma once

#include <cstdint>

#include "engine/ui/text/Text.h"
#include "ui/style/IThemeStylable.h"
#include "ui/style/StyleColor.h"

namespace Quorvanta::UI {

// A text coloured from the theme; its colour always arrives through a tween, also when
// restyled without duration.
class MaterialText : public engine::Text, public IThemeStylable {
 public:
  QV_CLONEABLE(MaterialText)

  StyleColor textColor{"Dark Text"};
  bool ignoreAlpha = false;
  int32_t stylableTween = -1;

  void Style(float tweenDuration, float delay) override;
  void UpdateStyleColor(const StyleColor& color, bool immediate);

  void OnEnable() override;
  void OnDestroy() override;
};

}  // namespace Quorvanta::UI
