/*
 * Implements the Vector3 operations that are not constexpr, mirroring the Vector2 ones with a
 * third component and adding projection and an axis-signed angle. The signed angle combines Angle
 * with Cross, and plane projection subtracts what Project returns, so a change to Angle or Project
 * reaches its dependant too.
 */
#include "engine/math/Vector3.h"

#include <cassert>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

float& Vector3::operator[](int index) {
  assert(index >= 0 && index < 3);
  // Where asserts are compiled out, an index other than 0 or 1 reaches z.
  return index == 0 ? x : (index == 1 ? y : z);
}

float Vector3::operator[](int index) const {
  assert(index >= 0 && index < 3);
  return index == 0 ? x : (index == 1 ? y : z);
}

float Vector3::magnitude() const {
  return std::sqrt(sqrMagnitude());
}

Vector3 Vector3::normalized() const {
  const float mag = magnitude();
  return mag > kEpsilon ? *this / mag : zero;
}

float Vector3::Distance(const Vector3& a, const Vector3& b) {
  return (a - b).magnitude();
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target,
                             float maxDistanceDelta) {
  const Vector3 delta = target - current;
  const float sqrDist = delta.sqrMagnitude();
  // Equal points return early, since the division below would be 0/0. A negative step skips the
  // snap and moves away from the target.
  if (sqrDist == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
    return target;
  return current + delta / std::sqrt(sqrDist) * maxDistanceDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0.0f;
  // Keeps a quotient that rounding has pushed beyond 1 or -1 inside the domain of acos.
  const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  // Only the side `axis` points to matters, not its length: right to up crosses to forward, so the
  // forward axis gives +90 and back gives -90.
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
  const float sqr = Dot(onNormal, onNormal);
  if (sqr < Mathf::Epsilon) return zero;
  // Dividing by the squared length lets `onNormal` have any usable length: (3,4,0) onto (2,0,0) is
  // (2,0,0) * (6/4) = (3,0,0).
  return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
  // With a near-zero normal Project returns zero, so `v` comes back unchanged.
  return v - Project(v, planeNormal);
}

Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& normal) {
  // Expects a unit `normal`; any other length scales the correction by its square.
  return direction - 2.0f * Dot(normal, direction) * normal;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
  const float sqr = v.sqrMagnitude();
  // Reached only when too long, so shorter vectors come back untouched by rounding.
  if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
  return v;
}

Vector3 Vector3::Min(const Vector3& a, const Vector3& b) {
  return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}

Vector3 Vector3::Max(const Vector3& a, const Vector3& b) {
  return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}

}  // namespace engine
