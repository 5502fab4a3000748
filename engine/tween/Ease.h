#pragma once

#include <cstdint>

namespace engine {

// The easing curves. Each maps the progress t of a tween (0 to 1, clamped) to the fraction of
// the way from the start value to the end value. Every curve gives exactly 0 at t = 0 and
// exactly 1 at t = 1, except Punch, which kicks towards the end value and settles back to the
// start (0 at both ends). Back, Elastic, Spring and Shake leave 0..1 on the way.
enum class Ease : int32_t {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSept,  // seventh power
  OutSept,
  InOutSept,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
  SoftOutCubic,  // 1 - (1 - t)^1.5: a gentler ease-out than OutCubic
  SoftOutQuint,  // 1 - (1 - t)^2.5
  SoftOutSept,   // 1 - (1 - t)^3.5
  Spring,        // 1 - e^(-6t) cos(4.5 pi t): overshoots and settles on the end value
  Punch,         // (1 - t) sin(6 pi t): a decaying kick that returns to the start value
  Shake,         // t + 0.25 (1 - t) sin(10 pi t): a decaying shake around the straight path
};

// The eased fraction of `ease` at progress t; t outside 0..1 (and NaN) is clamped first.
float EvaluateEase(Ease ease, float t);

}  // namespace engine
