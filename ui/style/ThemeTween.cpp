/*
 * Moves a graphic to its theme colour, at once or by a tween whose id sits in the caller's slot,
 * where -1 means none is running.
 */
#include "ui/style/ThemeTween.h"

#include "engine/core/Ref.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/graphics/Graphic.h"

namespace Quorvanta::UI::detail {

void Restyle(engine::Graphic& graphic, const StyleColor& color, bool ignoreAlpha, int32_t& tween,
             float duration, float delay, bool instantWhenZero) {
  auto& tweens = engine::TweenManager::Instance();
  if (tween != -1) {
    tweens.End(tween, false);
    // Cleared here because the early returns below start no tween and would otherwise leave the
    // ended id in the slot.
    tween = -1;
  }
  engine::Color target = color.GetColor();
  // Copied before the comparison, so a theme colour differing only in alpha, say 1 against 0.5,
  // counts as equal.
  if (ignoreAlpha) target.a = graphic.color().a;
  if (graphic.color() == target) return;
  if (instantWhenZero && duration == 0.0f && delay == 0.0f) {
    graphic.color(target);
    return;
  }
  engine::Ref<engine::Graphic> self(&graphic);
  int32_t* tweenSlot = &tween;
  engine::TweenSpec<engine::Color> spec;
  spec.fromCurrent = [self] { return self ? self->color() : engine::Color(); };
  spec.to = target;
  spec.duration = duration;
  spec.delay = delay;
  spec.ease = engine::Ease::OutQuint;
  spec.owner = &graphic;
  spec.onUpdate = [self](engine::Color value) {
    if (self) self->color(value);
  };
  // The slot lives in the graphic, which owns the tween: it ends with it.
  spec.onComplete = [self, tweenSlot] {
    if (self) *tweenSlot = -1;
  };
  tween = tweens.Start(std::move(spec));
}

}  // namespace Quorvanta::UI::detail
