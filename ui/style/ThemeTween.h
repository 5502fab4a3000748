#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "ui/style/StyleColor.h"

namespace engine {
class Graphic;
}

namespace Quorvanta::UI::detail {

// The restyle shared by the themed graphics: ends the running tween, takes the theme
// colour (keeping the graphic's alpha with `ignoreAlpha`) and, when it differs, sets it at
// once (`instantWhenZero` with no duration and no delay) or tweens to it, ease-out-quint.
void Restyle(engine::Graphic& graphic, const StyleColor& color, bool ignoreAlpha, int32_t& tween,
             float duration, float delay, bool instantWhenZero);

}  // namespace Quorvanta::UI::detail
