#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Scalar helpers in single precision, with the engine's conventions: degrees at the
// interface, rounding halves to even, clamped interpolation unless named "Unclamped".
namespace engine::Mathf {

inline constexpr float PI = 3.14159274f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float (a denormal), as the engine defines it.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

inline float Abs(float f) {
  return std::fabs(f);
}
inline int32_t Abs(int32_t v) {
  return v < 0 ? -v : v;
}
inline constexpr float Min(float a, float b) {
  return a < b ? a : b;
}
inline constexpr float Max(float a, float b) {
  return a > b ? a : b;
}
inline constexpr int32_t Min(int32_t a, int32_t b) {
  return a < b ? a : b;
}
inline constexpr int32_t Max(int32_t a, int32_t b) {
  return a > b ? a : b;
}
inline float Sqrt(float f) {
  return std::sqrt(f);
}
inline float Pow(float f, float p) {
  return std::pow(f, p);
}
inline float Exp(float f) {
  return std::exp(f);
}
inline float Log(float f) {
  return std::log(f);
}
inline float Log10(float f) {
  return std::log10(f);
}
inline float Sin(float f) {
  return std::sin(f);
}
inline float Cos(float f) {
  return std::cos(f);
}
inline float Tan(float f) {
  return std::tan(f);
}
inline float Asin(float f) {
  return std::asin(f);
}
inline float Acos(float f) {
  return std::acos(f);
}
inline float Atan(float f) {
  return std::atan(f);
}
inline float Atan2(float y, float x) {
  return std::atan2(y, x);
}
inline float Floor(float f) {
  return std::floor(f);
}
inline float Ceil(float f) {
  return std::ceil(f);
}

// 1 for zero and positive values, -1 for negative ones.
inline constexpr float Sign(float f) {
  return f >= 0.0f ? 1.0f : -1.0f;
}

inline constexpr float Clamp(float value, float min, float max) {
  return value < min ? min : (value > max ? max : value);
}
inline constexpr int32_t Clamp(int32_t value, int32_t min, int32_t max) {
  return value < min ? min : (value > max ? max : value);
}
inline constexpr float Clamp01(float value) {
  return Clamp(value, 0.0f, 1.0f);
}

inline constexpr float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
inline constexpr float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
// t such that Lerp(a, b, t) == value, clamped to 0..1; 0 when a == b.
float InverseLerp(float a, float b, float value);
float SmoothStep(float from, float to, float t);

// Rounding halves to even: Round(0.5) == 0, Round(1.5) == 2, Round(2.5) == 2.
float Round(float f);
double Round(double d);
// Round to `digits` decimals (0..15), halves to even, as value * 10^digits rounded.
double Round(double value, int digits);
float RoundAwayFromZero(float f);
double RoundAwayFromZero(double value, int digits);
// The integer forms saturate: NaN gives 0, values beyond the int range give its limits.
int32_t RoundToInt(float f);
int32_t FloorToInt(float f);
int32_t CeilToInt(float f);

// True when a and b differ by less than a millionth of the larger magnitude (or a few
// denormals near zero).
bool Approximately(float a, float b);

// t wrapped into 0..length.
float Repeat(float t, float length);
// t bounced between 0 and length.
float PingPong(float t, float length);
// Moves current towards target by at most maxDelta; never overshoots.
float MoveTowards(float current, float target, float maxDelta);
// The shortest signed difference target - current in degrees, in -180..180.
float DeltaAngle(float current, float target);
float MoveTowardsAngle(float current, float target, float maxDelta);
float LerpAngle(float a, float b, float t);

// Critically damped spring towards target (a smooth follow). currentVelocity is carried
// between calls; maxSpeed limits the speed (Infinity for none); deltaTime is the step.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime);

}  // namespace engine::Mathf
