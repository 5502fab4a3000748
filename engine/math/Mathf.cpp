/*
 * Rounds, wraps, interpolates and smooths scalars. The integer conversions widen to double, round
 * there and then saturate, while decimal rounding scales by a power of ten and applies the
 * rounding rule passed in. The angle functions build on one another: Repeat wraps, DeltaAngle
 * picks the shorter way round, and MoveTowardsAngle and LerpAngle apply that difference.
 * SmoothDamp keeps its state in the caller's velocity variable.
 */
#include "engine/math/Mathf.h"

namespace engine::Mathf {

namespace {

template <typename T>
T RoundHalfEven(T v) {
  T r = std::round(v);  // halves away from zero
  // Halving an exact tie moves it off the half: 2.5 becomes 1.25, rounds to 1 and doubles to 2,
  // while 3.5 goes through 1.75 and 2 to 4.
  if (std::fabs(v - std::trunc(v)) == T(0.5)) r = T(2) * std::round(v / T(2));
  return r;
}

// Converts with saturation instead of the undefined behaviour of an out-of-range cast.
int32_t SaturatingInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

constexpr double kPowersOf10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

template <typename RoundFn>
double RoundToDigits(double value, int digits, RoundFn round) {
  if (digits < 0) digits = 0;
  if (digits > 15) digits = 15;
  // Doubles have no fraction from 2^53 (about 9e15) up, so nothing is lost here, and the product
  // below stays under 1e31.
  if (std::fabs(value) >= 1e16 || !std::isfinite(value)) return value;
  const double power = kPowersOf10[digits];
  return round(value * power) / power;
}

}  // namespace

float InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float Round(float f) {
  return RoundHalfEven(f);
}
double Round(double d) {
  return RoundHalfEven(d);
}

double Round(double value, int digits) {
  return RoundToDigits(value, digits, [](double v) { return RoundHalfEven(v); });
}

float RoundAwayFromZero(float f) {
  return std::round(f);
}

double RoundAwayFromZero(double value, int digits) {
  return RoundToDigits(value, digits, [](double v) { return std::round(v); });
}

int32_t RoundToInt(float f) {
  return SaturatingInt(RoundHalfEven(static_cast<double>(f)));
}
int32_t FloorToInt(float f) {
  return SaturatingInt(std::floor(static_cast<double>(f)));
}
int32_t CeilToInt(float f) {
  return SaturatingInt(std::ceil(static_cast<double>(f)));
}

bool Approximately(float a, float b) {
  return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

float Repeat(float t, float length) {
  // floor makes negative input wrap upwards: -30 over a length of 360 gives 330. The clamp absorbs
  // rounding error at both ends.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - Abs(t - length);
}

float MoveTowards(float current, float target, float maxDelta) {
  if (Abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // From 10 to 350 the wrapped difference is 340, which becomes -20; exactly 180 stays positive.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // The goal is restated relative to current, so the result is not wrapped: 350 towards 10 by at
  // most 15 gives 365.
  return MoveTowards(current, current + delta, maxDelta);
}

float LerpAngle(float a, float b, float t) {
  return a + DeltaAngle(a, b) * Clamp01(t);
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime) {
  // A critically damped spring integrated with a Pade approximation of exp(-omega*dt).
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  // The spring chases this nearer goal when the distance exceeds maxSpeed * smoothTime; the
  // overshoot test below still needs the real target.
  target = current - change;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    currentVelocity = deltaTime > 0.0f ? (output - originalTarget) / deltaTime : 0.0f;
  }
  return output;
}

}  // namespace engine::Mathf
