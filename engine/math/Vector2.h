/*
 * Defines the 2D float vector as a plain value type whose arithmetic is constexpr and inline, with
 * the root-based and Mathf-based operations left to the source file. In-place and static forms
 * share the same few primitives: Normalize assigns normalized(), and `==` measures the squared
 * length of a difference. Conversion from Vector3 is only declared here, which keeps this header
 * independent of the one that includes it.
 */
#pragma once

namespace engine {

// A forward declaration is enough for a reference parameter; code that uses the converting
// constructor must include Vector3.h, where its body is.
struct Vector3;

// A 2D vector of floats. `==` is approximate (squared distance below 1e-10, as the engine's
// vectors compare); `Equals` is exact.
struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  // Shortest length that normalized() still divides by.
  static constexpr float kEpsilon = 1e-5f;
  // Compared with the product of two vector lengths in Angle, not with a single squared length.
  static constexpr float kEpsilonNormalSqrt = 1e-15f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  // Drops z; defined in Vector3.h.
  constexpr Vector2(const Vector3& v);  // NOLINT(google-explicit-constructor)

  // Declared const here and defined constexpr below the struct, because a class cannot hold a
  // constexpr member of its own type while it is still incomplete.
  static const Vector2 zero;
  static const Vector2 one;
  static const Vector2 up;
  static const Vector2 down;
  static const Vector2 left;
  static const Vector2 right;

  float& operator[](int index);
  float operator[](int index) const;

  float magnitude() const;
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  Vector2 normalized() const;
  void Normalize() { *this = normalized(); }
  constexpr bool Equals(const Vector2& o) const { return x == o.x && y == o.y; }

  static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static float Distance(const Vector2& a, const Vector2& b);
  static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
  static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
  // Unsigned angle in degrees.
  static float Angle(const Vector2& from, const Vector2& to);
  // Angle in degrees, positive when `to` is counter-clockwise from `from`.
  static float SignedAngle(const Vector2& from, const Vector2& to);
  static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
  static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) {
    return {a.x * b.x, a.y * b.y};
  }
  static Vector2 Min(const Vector2& a, const Vector2& b);
  static Vector2 Max(const Vector2& a, const Vector2& b);
  // Turns the vector 90 degrees counter-clockwise and keeps its length: (1,0) becomes (0,1).
  static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
  static Vector2 Reflect(const Vector2& direction, const Vector2& normal);

  constexpr Vector2& operator+=(const Vector2& o) { return x += o.x, y += o.y, *this; }
  constexpr Vector2& operator-=(const Vector2& o) { return x -= o.x, y -= o.y, *this; }
  // `s` is taken by value, so `v *= v.x` scales both components by the old x.
  constexpr Vector2& operator*=(float s) { return x *= s, y *= s, *this; }
  constexpr Vector2& operator/=(float s) { return x /= s, y /= s, *this; }

  // Hidden friends, so that other vector types do not reach them by conversion.
  friend constexpr Vector2 operator+(const Vector2& a, const Vector2& b) {
    return {a.x + b.x, a.y + b.y};
  }
  friend constexpr Vector2 operator-(const Vector2& a, const Vector2& b) {
    return {a.x - b.x, a.y - b.y};
  }
  friend constexpr Vector2 operator-(const Vector2& v) { return {-v.x, -v.y}; }
  friend constexpr Vector2 operator*(const Vector2& v, float s) { return {v.x * s, v.y * s}; }
  friend constexpr Vector2 operator*(float s, const Vector2& v) { return {v.x * s, v.y * s}; }
  // Nothing guards against a zero divisor; the result then holds infinities or NaN.
  friend constexpr Vector2 operator/(const Vector2& v, float s) { return {v.x / s, v.y / s}; }
  // Component-wise, as the engine's 2D vectors allow.
  friend constexpr Vector2 operator*(const Vector2& a, const Vector2& b) {
    return {a.x * b.x, a.y * b.y};
  }
  friend constexpr Vector2 operator/(const Vector2& a, const Vector2& b) {
    return {a.x / b.x, a.y / b.y};
  }
  // Not transitive: (0,0) equals (8e-6,0), which equals (1.6e-5,0), yet the first and last differ.
  // Do not build hashing or strict ordering on it. A NaN component makes the result false.
  friend constexpr bool operator==(const Vector2& a, const Vector2& b) {
    return (a - b).sqrMagnitude() < 9.99999944e-11f;
  }
};

// Inline constexpr definitions give one object across all translation units, initialised at
// compile time, so other static initialisers can use them.
inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

}  // namespace engine
