/*
 * Defines the 4D float vector and its implicit conversions to and from the smaller vectors.
 * Widening fills the missing components with zero and narrowing simply drops w, so homogeneous
 * points need their w set and divided out by the caller. Arithmetic, Dot and comparison cover all
 * four components.
 */
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// A 4D vector of floats (homogeneous points, matrix rows and columns, shader vectors).
// `==` is approximate (squared distance below 1e-10); `Equals` is exact.
struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  // w defaults to 0, so a point that should be moved by a translation needs an explicit 1.
  constexpr Vector4(float x_, float y_, float z_, float w_ = 0.0f) : x(x_), y(y_), z(z_), w(w_) {}
  // w = 0.
  constexpr Vector4(const Vector3& v)  // NOLINT(google-explicit-constructor)
      : x(v.x), y(v.y), z(v.z), w(0.0f) {}
  // z = w = 0.
  constexpr Vector4(const Vector2& v)  // NOLINT(google-explicit-constructor)
      : x(v.x), y(v.y), z(0.0f), w(0.0f) {}
  // Drops w.
  constexpr operator Vector3() const { return {x, y, z}; }  // NOLINT(google-explicit-constructor)

  static const Vector4 zero;
  static const Vector4 one;

  float& operator[](int index);
  float operator[](int index) const;

  float magnitude() const;
  // Includes w: the point (0, 0, 0, 1) has length 1, and normalized() scales w as well.
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  // Unit vector, or zero when the magnitude is 1e-5 or less.
  Vector4 normalized() const;
  constexpr bool Equals(const Vector4& o) const {
    return x == o.x && y == o.y && z == o.z && w == o.w;
  }

  static constexpr float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
  static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t);
  static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }

  // Adding a Vector4 and a Vector3 does not compile: each converts to the other, so both types'
  // operators fit equally well. Convert one side first to choose whether w survives.
  friend constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
  }
  friend constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
  }
  friend constexpr Vector4 operator-(const Vector4& v) { return {-v.x, -v.y, -v.z, -v.w}; }
  friend constexpr Vector4 operator*(const Vector4& v, float s) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
  }
  friend constexpr Vector4 operator*(float s, const Vector4& v) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
  }
  // Dividing by w itself turns a homogeneous point into one with w = 1, provided w is not zero.
  friend constexpr Vector4 operator/(const Vector4& v, float s) {
    return {v.x / s, v.y / s, v.z / s, v.w / s};
  }
  // w counts towards the distance, so a point and a direction with the same x, y and z differ.
  friend constexpr bool operator==(const Vector4& a, const Vector4& b) {
    return (a - b).sqrMagnitude() < 9.99999944e-11f;
  }
};

// `one` sets w to 1 too, unlike a Vector4 converted from Vector3::one, whose w is 0.
inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace engine
