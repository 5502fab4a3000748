/*
 * Implements indexing, length, normalisation and interpolation for Vector4, with w treated like
 * the other three components throughout.
 */
#include "engine/math/Vector4.h"

#include <cassert>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

float& Vector4::operator[](int index) {
  assert(index >= 0 && index < 4);
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
    case 2:
      return z;
    // Index 3, and also whatever an assert-free build lets through.
    default:
      return w;
  }
}

float Vector4::operator[](int index) const {
  // Reuses the switch and the assert above. The cast never leads to a write, because the reference
  // is read at once and returned as a float, so it also works on the constexpr constants.
  return const_cast<Vector4&>(*this)[index];
}

float Vector4::magnitude() const {
  return std::sqrt(sqrMagnitude());
}

Vector4 Vector4::normalized() const {
  const float mag = magnitude();
  return mag > 1e-5f ? *this / mag : zero;
}

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector4 Vector4::LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
          a.w + (b.w - a.w) * t};
}

}  // namespace engine
