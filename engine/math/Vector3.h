/*
 * Defines the 3D float vector, its constexpr arithmetic and the named directions, and completes
 * the link with Vector2 in both directions. A Vector2 widens with z = 0, and a Vector3 narrows
 * through the Vector2 constructor whose body sits at the end, once both types are complete. Both
 * conversions are implicit, so a call can change dimension without a cast. Operations that need
 * roots or Mathf are implemented in the source file.
 */
#pragma once

#include <limits>

#include "engine/math/Vector2.h"

namespace engine {

// A 3D vector of floats in the engine's left-handed, Y-up space (metres). `==` is
// approximate (squared distance below 1e-10, as the engine's vectors compare); `Equals` is
// exact. Angles are in degrees.
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  // The length limit for normalized(); shorter vectors become zero.
  static constexpr float kEpsilon = 1e-5f;
  // The limit for the product of both lengths in Angle, below which no direction is assumed.
  static constexpr float kEpsilonNormalSqrt = 1e-15f;

  constexpr Vector3() = default;
  // z may be omitted, so `{1, 2}` also makes a Vector3 with z = 0.
  constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
  // z = 0.
  constexpr Vector3(const Vector2& v)  // NOLINT(google-explicit-constructor)
      : x(v.x), y(v.y), z(0.0f) {}

  // Defined after the struct, since a constexpr member of the enclosing type needs that type to be
  // complete.
  static const Vector3 zero;
  static const Vector3 one;
  static const Vector3 up;
  static const Vector3 down;
  static const Vector3 left;
  static const Vector3 right;
  static const Vector3 forward;
  static const Vector3 back;
  static const Vector3 positiveInfinity;
  static const Vector3 negativeInfinity;

  float& operator[](int index);
  float operator[](int index) const;

  float magnitude() const;
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  // Unit vector, or zero when the magnitude is 1e-5 or less.
  Vector3 normalized() const;
  // Changes this vector in place; the static overload below takes a vector and returns the unit
  // copy. Calling `Vector3::Normalize(v)` and dropping the result therefore leaves `v` as it was.
  void Normalize() { *this = normalized(); }
  // Infinities of the same sign match here, and a NaN component never does.
  constexpr bool Equals(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }

  static constexpr float Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
  }
  // Order matters, as swapping the arguments negates the result. Right cross up gives (0, 0, 1),
  // which is forward. Parallel inputs give zero.
  static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vector3 Normalize(const Vector3& v) { return v.normalized(); }
  static float Distance(const Vector3& a, const Vector3& b);
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
  static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
  // Unsigned angle in degrees, 0..180; 0 when either vector is (near) zero.
  static float Angle(const Vector3& from, const Vector3& to);
  // Angle from `from` to `to` in degrees, signed as Dot(axis, Cross(from, to)).
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
  static Vector3 Project(const Vector3& v, const Vector3& onNormal);
  static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
  static Vector3 Reflect(const Vector3& direction, const Vector3& normal);
  static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
  // The component-wise product has a name because, unlike Vector2, this type has no operator* for
  // two vectors.
  static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  static Vector3 Min(const Vector3& a, const Vector3& b);
  static Vector3 Max(const Vector3& a, const Vector3& b);

  constexpr Vector3& operator+=(const Vector3& o) { return x += o.x, y += o.y, z += o.z, *this; }
  constexpr Vector3& operator-=(const Vector3& o) { return x -= o.x, y -= o.y, z -= o.z, *this; }
  // `s` is a copy, so `v *= v.z` uses the old z for all three components.
  constexpr Vector3& operator*=(float s) { return x *= s, y *= s, z *= s, *this; }
  constexpr Vector3& operator/=(float s) { return x /= s, y /= s, z /= s, *this; }

  // Hidden friends, so that other vector types do not reach them by conversion.
  friend constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
  }
  friend constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
  }
  friend constexpr Vector3 operator-(const Vector3& v) { return {-v.x, -v.y, -v.z}; }
  friend constexpr Vector3 operator*(const Vector3& v, float s) {
    return {v.x * s, v.y * s, v.z * s};
  }
  friend constexpr Vector3 operator*(float s, const Vector3& v) {
    return {v.x * s, v.y * s, v.z * s};
  }
  // A zero `s` is not caught and produces infinities or NaN.
  friend constexpr Vector3 operator/(const Vector3& v, float s) {
    return {v.x / s, v.y / s, v.z / s};
  }
  // The limit applies to the whole distance, about 1e-5, not to each component: a difference of
  // 8e-6 in x alone passes (6.4e-11), but the same difference in both x and y does not (1.28e-10).
  friend constexpr bool operator==(const Vector3& a, const Vector3& b) {
    return (a - b).sqrMagnitude() < 9.99999944e-11f;
  }
};

// Compile-time constants with a single definition across translation units, usable from other
// static initialisers.
inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
// Positive z is forward, which with x right and y up makes the space left-handed.
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3::positiveInfinity{std::numeric_limits<float>::infinity(),
                                                   std::numeric_limits<float>::infinity(),
                                                   std::numeric_limits<float>::infinity()};
inline constexpr Vector3 Vector3::negativeInfinity{-std::numeric_limits<float>::infinity(),
                                                   -std::numeric_limits<float>::infinity(),
                                                   -std::numeric_limits<float>::infinity()};

// Placed here because reading v.x needs the full Vector3. It is implicitly inline as a constexpr
// function, so several source files may include it.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

}  // namespace engine
