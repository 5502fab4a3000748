/*
 * Implements the Vector2 operations that are not constexpr: lengths, interpolation, stepping,
 * angles, clamping and reflection. Lengths all build on sqrMagnitude, and limits are compared in
 * squared form where that saves a root.
 */
#include "engine/math/Vector2.h"

#include <cassert>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

float& Vector2::operator[](int index) {
  assert(index >= 0 && index < 2);
  return index == 0 ? x : y;
}

float Vector2::operator[](int index) const {
  assert(index >= 0 && index < 2);
  return index == 0 ? x : y;
}

float Vector2::magnitude() const {
  return std::sqrt(sqrMagnitude());
}

Vector2 Vector2::normalized() const {
  const float mag = magnitude();
  // A length of 1e-5 or less, or a NaN length, fails the comparison and yields zero instead of a
  // division by a tiny number.
  return mag > kEpsilon ? *this / mag : zero;
}

float Vector2::Distance(const Vector2& a, const Vector2& b) {
  return (a - b).magnitude();
}

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target,
                             float maxDistanceDelta) {
  const Vector2 delta = target - current;
  const float sqrDist = delta.sqrMagnitude();
  // The zero test prevents 0/0 below. From (0,0) to (3,4), a step of 5 lands on the target (25 <=
  // 25), while a step of 2 gives (1.2, 1.6). A negative step never snaps; it moves away from the
  // target.
  if (sqrDist == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
    return target;
  return current + delta / std::sqrt(sqrDist) * maxDistanceDelta;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
  const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0.0f;
  // Rounding can push the quotient just past 1 for parallel vectors, where acos would return NaN.
  const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
  // The z of the 3D cross product: (1,0) to (0,1) gives 1, hence +90.
  const float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
  return Angle(from, to) * sign;
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
  const float sqr = v.sqrMagnitude();
  if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
  return v;
}

Vector2 Vector2::Min(const Vector2& a, const Vector2& b) {
  return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
}

Vector2 Vector2::Max(const Vector2& a, const Vector2& b) {
  return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
}

Vector2 Vector2::Reflect(const Vector2& direction, const Vector2& normal) {
  // `normal` must have unit length: (1,-1) about (0,1) gives (1,1).
  return direction - 2.0f * Dot(normal, direction) * normal;
}

}  // namespace engine
