/*
 * Builds rotations from angles, axes and directions, reads them back as Euler angles, and blends
 * between them. Constructions and blends whose raw result is not of unit length finish in
 * normalized(), which falls back to identity. Because q and -q are the same rotation,
 * interpolation first picks the sign that gives the shorter arc. The clamped blends delegate to
 * the unclamped ones, and stepping by degrees measures the gap first, then interpolates by a
 * fraction of it.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Angle in degrees mapped into 0..360 (never 360 itself, never -0).
float WrapDegrees(double degrees) {
  // fmod keeps the sign of its input, so -90 stays -90 here and the next line makes it 270.
  double d = std::fmod(degrees, 360.0);
  if (d < 0.0) d += 360.0;
  float f = static_cast<float>(d);
  // A tiny negative angle such as -1e-9 becomes just under 360 as a double, then rounds to 360 as
  // a float; it has to be folded back to 0 after the cast.
  if (f >= 360.0f || f == 0.0f) f = 0.0f;
  return f;
}

// Quaternion of the rotation whose matrix has the columns right, up and forward
// (orthonormal).
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
  // Matrix elements m[row][col]: column 0 = r, column 1 = u, column 2 = f.
  const float m00 = r.x, m10 = r.y, m20 = r.z;
  const float m01 = u.x, m11 = u.y, m21 = u.z;
  const float m02 = f.x, m12 = f.y, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  // The trace equals 4w² - 1, so s is 4w in this branch; the others use the largest diagonal
  // element to find the largest of x, y and z. That keeps s at 2 or more, away from a vanishing
  // divisor. A half turn about Y has the diagonal (-1, 1, -1), takes the m11 branch with s = 4 and
  // gives (0, 1, 0, 0).
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

}  // namespace

Quaternion Quaternion::normalized() const {
  const float mag = std::sqrt(Dot(*this, *this));
  if (mag < Mathf::Epsilon) return identity;
  return {x / mag, y / mag, z / mag, w / mag};
}

Vector3 Quaternion::eulerAngles() const {
  // Rotation matrix of the normalised quaternion, in double for stable angles near the poles.
  double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
  // An all-zero quaternion then yields the identity matrix, so a default-constructed value reads
  // as (0, 0, 0).
  if (n == 0.0) n = 1.0;
  const double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
  const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  const double m02 = 2.0 * (qx * qz + qw * qy);
  const double m10 = 2.0 * (qx * qy + qw * qz);
  const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  const double m12 = 2.0 * (qy * qz - qw * qx);
  const double m20 = 2.0 * (qx * qz - qw * qy);
  const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
  // R = Ry * Rx * Rz gives m12 = -sin(x), m02 / m22 = tan(y), m10 / m11 = tan(z).
  const double cosX = std::sqrt(m02 * m02 + m22 * m22);
  // cosX is never negative, which confines x to -90..90 before wrapping. Unlike asin, atan2 also
  // tolerates an m12 that rounding has pushed slightly past 1.
  const double ex = std::atan2(-m12, cosX);
  double ey, ez;
  // Within about 0.06 degrees of a pole, m02, m22, m10 and m11 all shrink towards zero and their
  // ratios become noise.
  if (cosX > 1e-3) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: Y and Z turn about the same axis; put it all in Y.
    ey = std::atan2(-m20, m00);
    // Euler(90, 30, 10) therefore reads back as (90, 20, 0), which is the same rotation.
    ez = 0.0;
  }
  constexpr double kToDegrees = 180.0 / 3.14159265358979323846;
  return {WrapDegrees(ex * kToDegrees), WrapDegrees(ey * kToDegrees), WrapDegrees(ez * kToDegrees)};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  const float hx = ex * Mathf::Deg2Rad * 0.5f;
  const float hy = ey * Mathf::Deg2Rad * 0.5f;
  const float hz = ez * Mathf::Deg2Rad * 0.5f;
  const Quaternion qx{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
  const Quaternion qy{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
  const Quaternion qz{0.0f, 0.0f, std::sin(hz), std::cos(hz)};
  // The rightmost factor acts first: Z, X, then Y. eulerAngles() inverts exactly this product, so
  // the two must change together.
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
  const float mag = axis.magnitude();
  if (mag < Vector3::kEpsilon) return identity;
  const float half = angle * Mathf::Deg2Rad * 0.5f;
  const Vector3 a = axis / mag * std::sin(half);
  return {a.x, a.y, a.z, std::cos(half)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
  const Vector3 f = forward.normalized();
  if (f.Equals(Vector3::zero)) return identity;
  Vector3 r = Vector3::Cross(upwards, f);
  // Also taken for a zero `upwards`. No right axis can be derived here, so the roll is left to the
  // smallest turn.
  if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward, f);
  r = r.normalized();
  // `upwards` need not be perpendicular to f; the second cross product rebuilds an up vector that
  // is, as FromBasis requires.
  return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 a = from.normalized();
  const Vector3 b = to.normalized();
  if (a.Equals(Vector3::zero) || b.Equals(Vector3::zero)) return identity;
  const float d = Vector3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return identity;
  if (d <= -1.0f + 1e-6f) {
    // Opposite: half a turn about any axis perpendicular to `from`.
    Vector3 axis = Vector3::Cross(Vector3::right, a);
    // The first cross product vanishes when `from` lies along the X axis, so Y is used instead.
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
    return AngleAxis(180.0f, axis);
  }
  const Vector3 c = Vector3::Cross(a, b);
  // For an angle t, c has length sin t and w is 1 + cos t, which is the half-angle quaternion
  // scaled by 2cos(t/2). Normalising removes the scale without any trigonometry: at 90 degrees,
  // (1, 1) becomes (0.7071, 0.7071).
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
  const float n = Dot(q, q);
  if (n < Mathf::Epsilon) return q;
  // Dividing the conjugate by the squared length makes this a true inverse for non-unit input too:
  // w = 2 alone gives w = 0.5.
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // The absolute value treats q and -q as equal, and the cap keeps rounding from handing acos a
  // value above 1, which would give NaN.
  const float d = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
  return d > 1.0f - kEpsilon ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  Quaternion end = b;
  float cosTheta = Dot(a, b);
  if (cosTheta < 0.0f) {
    end = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  float wa, wb;
  if (cosTheta > 0.9995f) {
    // Nearly the same rotation: linear blend avoids dividing by a vanishing sine.
    wa = 1.0f - t;
    wb = t;
  } else {
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    // The weights are 1 and 0 at t = 0, and 0 and 1 at t = 1; a t outside 0..1 extrapolates along
    // the same arc.
    wa = std::sin((1.0f - t) * theta) / sinTheta;
    wb = std::sin(t * theta) / sinTheta;
  }
  return Quaternion{wa * a.x + wb * end.x, wa * a.y + wb * end.y, wa * a.z + wb * end.z,
                    wa * a.w + wb * end.w}
      .normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  const float wa = 1.0f - t;
  const float wb = t * sign;
  return Quaternion{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z,
                    wa * a.w + wb * b.w}
      .normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegreesDelta) {
  const float angle = Angle(from, to);
  // Avoids dividing by zero below. For a gap of 90 degrees and a step of 30, t is 1/3; the cap at
  // 1 prevents overshoot.
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

}  // namespace engine
