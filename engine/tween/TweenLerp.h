#pragma once

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// Interpolation of the tweenable value types. `t` may leave 0..1 (back, elastic and spring
// curves overshoot); the ends are exact, so a finished tween lands on its end value.

inline float TweenLerp(float a, float b, float t) {
  if (t == 0.0f) return a;
  if (t == 1.0f) return b;
  return Mathf::LerpUnclamped(a, b, t);
}

inline Vector2 TweenLerp(const Vector2& a, const Vector2& b, float t) {
  if (t == 0.0f) return a;
  if (t == 1.0f) return b;
  return Vector2::LerpUnclamped(a, b, t);
}

inline Vector3 TweenLerp(const Vector3& a, const Vector3& b, float t) {
  if (t == 0.0f) return a;
  if (t == 1.0f) return b;
  return Vector3::LerpUnclamped(a, b, t);
}

inline Vector4 TweenLerp(const Vector4& a, const Vector4& b, float t) {
  if (t == 0.0f) return a;
  if (t == 1.0f) return b;
  return Vector4::LerpUnclamped(a, b, t);
}

inline Color TweenLerp(const Color& a, const Color& b, float t) {
  if (t == 0.0f) return a;
  if (t == 1.0f) return b;
  return Color::LerpUnclamped(a, b, t);
}

// Along the shorter arc.
inline Quaternion TweenLerp(const Quaternion& a, const Quaternion& b, float t) {
  if (t == 0.0f) return a;
  if (t == 1.0f) return b;
  return Quaternion::SlerpUnclamped(a, b, t);
}

// The value types a tween can animate.
template <class T>
concept Tweenable = requires(const T& a, float t) {
  {TweenLerp(a, a, t)};
};

}  // namespace engine
