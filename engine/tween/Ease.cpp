/*
 * Turns a tween's progress into an eased fraction. EvaluateEase settles both ends itself and
 * passes Interior just the values strictly between 0 and 1, and the formulas rely on that range.
 * Interior picks the curve, with helpers for the power and bounce families. All of it is
 * stateless, so a result depends on the curve and t alone.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;             // overshoot of the back curves (10 %)
constexpr float kBackInOut = kBack * 1.525f;  // the same overshoot for each half
// Factor from scaled progress to an angle. With 10 t inside the sine, a full wave takes 0.3 of the
// tween: 10 * 0.3 * 2 pi / 3 = 2 pi.
constexpr float kElasticPeriod = 2.0f * kPi / 3.0f;
// The same for the two-sided curve, which uses 20 t: a full wave takes 0.225 of the tween.
constexpr float kElasticInOutPeriod = 2.0f * kPi / 4.5f;

float PowIn(float t, float power) {
  return std::pow(t, power);
}
// PowIn turned half round. The base 1 - t must not be negative, because the Soft curves pass
// fractional powers such as 1.5, for which std::pow would give NaN.
float PowOut(float t, float power) {
  return 1.0f - std::pow(1.0f - t, power);
}
// PowIn squeezed into the first half and PowOut into the second. They meet at 0.5: for t = 0.5 the
// second branch gives 1 - 1 / 2.
float PowInOut(float t, float power) {
  return t < 0.5f ? std::pow(2.0f * t, power) / 2.0f
                  : 1.0f - std::pow(-2.0f * t + 2.0f, power) / 2.0f;
}

// Four parabolas of equal curvature, joined where they reach 1. At t = 1 / 2.75 the first gives
// 7.5625 / 7.5625 = 1, and the second starts there with 0.25 + 0.75 = 1. The constants belong
// together: changing one opens a jump at a joint.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Requires 0 < t < 1. Beyond 1 the square root in InCirc, for one, would get a negative argument.
float Interior(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return PowIn(t, 2.0f);
    case Ease::OutQuad:
      return PowOut(t, 2.0f);
    case Ease::InOutQuad:
      return PowInOut(t, 2.0f);
    case Ease::InCubic:
      return PowIn(t, 3.0f);
    case Ease::OutCubic:
      return PowOut(t, 3.0f);
    case Ease::InOutCubic:
      return PowInOut(t, 3.0f);
    case Ease::InQuart:
      return PowIn(t, 4.0f);
    case Ease::OutQuart:
      return PowOut(t, 4.0f);
    case Ease::InOutQuart:
      return PowInOut(t, 4.0f);
    case Ease::InQuint:
      return PowIn(t, 5.0f);
    case Ease::OutQuint:
      return PowOut(t, 5.0f);
    case Ease::InOutQuint:
      return PowInOut(t, 5.0f);
    case Ease::InSept:
      return PowIn(t, 7.0f);
    case Ease::OutSept:
      return PowOut(t, 7.0f);
    case Ease::InOutSept:
      return PowInOut(t, 7.0f);
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InExpo:
      return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
      return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f
                      : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                      : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;
    case Ease::InBack:
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    // Each half is a cubic in its own u. Both reach 0.5 in the middle, where u is 1 from the left
    // and -1 from the right.
    case Ease::InOutBack: {
      if (t < 0.5f) {
        const float u = 2.0f * t;
        return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
      }
      const float u = 2.0f * t - 2.0f;
      return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
    }
    case Ease::InElastic:
      return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElasticPeriod);
    case Ease::OutElastic:
      return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElasticPeriod) + 1.0f;
    case Ease::InOutElastic: {
      // One sine serves both halves. At t = 0.5 its angle is -1.125 * 2 pi / 4.5 = -pi / 2, so s
      // is -1 and both branches give 0.5.
      const float s = std::sin((20.0f * t - 11.125f) * kElasticInOutPeriod);
      return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * s) / 2.0f
                      : std::exp2(-20.0f * t + 10.0f) * s / 2.0f + 1.0f;
    }
    case Ease::InBounce:
      // The bounce formula exists for the out direction alone; the in and in-out curves mirror and
      // scale it.
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                      : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    case Ease::SoftOutCubic:
      return PowOut(t, 1.5f);
    case Ease::SoftOutQuint:
      return PowOut(t, 2.5f);
    case Ease::SoftOutSept:
      return PowOut(t, 3.5f);
    case Ease::Spring:
      return 1.0f - std::exp(-6.0f * t) * std::cos(4.5f * kPi * t);
    case Ease::Punch:
      return (1.0f - t) * std::sin(6.0f * kPi * t);
    case Ease::Shake:
      return t + 0.25f * (1.0f - t) * std::sin(10.0f * kPi * t);
  }
  // Reached by a number that is no enumerator, which then behaves as linear.
  return t;
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
  // The ends are exact for every curve (the expo and elastic formulas alone miss them by
  // 2^-10), so a finished tween lands on its end value.
  if (!(t > 0.0f)) return 0.0f;
  // Punch ends where it began, so completing such a tween applies the start value.
  if (t >= 1.0f) return ease == Ease::Punch ? 0.0f : 1.0f;
  return Interior(ease, t);
}

}  // namespace engine
