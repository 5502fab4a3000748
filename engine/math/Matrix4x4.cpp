/*
 * Builds, combines, inverts and applies 4x4 transforms. Element access by row and column goes
 * through the column-major index, which a table of member pointers maps to the named fields.
 * Determinant and inverse are delegated to glm by copying elements across and back, and the other
 * operations work on the fields directly. Translate, Rotate, Scale and LookAt are all special
 * cases of TRS.
 */
#include "engine/math/Matrix4x4.h"

#include <cassert>
#include <cmath>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Members in column-major order, so that index i names element (i % 4, i / 4).
constexpr float Matrix4x4::*kElements[16] = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30,
    &Matrix4x4::m01, &Matrix4x4::m11, &Matrix4x4::m21, &Matrix4x4::m31,
    &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33};

glm::mat4 ToGlm(const Matrix4x4& m) {
  glm::mat4 g;  // g[column][row]
  // Both sides count down the columns, so index 9 is g[2][1] here and m12 in the matrix.
  for (int i = 0; i < 16; ++i)
    g[i / 4][i % 4] = m[i];
  return g;
}

Matrix4x4 FromGlm(const glm::mat4& g) {
  Matrix4x4 m;
  for (int i = 0; i < 16; ++i)
    m[i] = g[i / 4][i % 4];
  return m;
}

}  // namespace

Matrix4x4::Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3) {
  SetColumn(0, c0);
  SetColumn(1, c1);
  SetColumn(2, c2);
  SetColumn(3, c3);
}

float& Matrix4x4::operator[](int index) {
  assert(index >= 0 && index < 16);
  // The mask keeps the table lookup in range when asserts are compiled out; index 16 would then
  // name m00.
  return this->*kElements[index & 15];
}

float Matrix4x4::operator[](int index) const {
  assert(index >= 0 && index < 16);
  return this->*kElements[index & 15];
}

float& Matrix4x4::operator()(int row, int column) {
  return (*this)[row + column * 4];
}
float Matrix4x4::operator()(int row, int column) const {
  return (*this)[row + column * 4];
}

Vector4 Matrix4x4::GetColumn(int i) const {
  return {(*this)(0, i), (*this)(1, i), (*this)(2, i), (*this)(3, i)};
}

Vector4 Matrix4x4::GetRow(int i) const {
  return {(*this)(i, 0), (*this)(i, 1), (*this)(i, 2), (*this)(i, 3)};
}

void Matrix4x4::SetColumn(int i, const Vector4& c) {
  (*this)(0, i) = c.x;
  (*this)(1, i) = c.y;
  (*this)(2, i) = c.z;
  (*this)(3, i) = c.w;
}

void Matrix4x4::SetRow(int i, const Vector4& r) {
  (*this)(i, 0) = r.x;
  (*this)(i, 1) = r.y;
  (*this)(i, 2) = r.z;
  (*this)(i, 3) = r.w;
}

float Matrix4x4::determinant() const {
  return glm::determinant(ToGlm(*this));
}

Matrix4x4 Matrix4x4::inverse() const {
  const glm::mat4 g = ToGlm(*this);
  const float det = glm::determinant(g);
  // Only an exactly zero or non-finite determinant counts as singular; a tiny nonzero one is still
  // inverted, with large elements as the result.
  if (det == 0.0f || !std::isfinite(det)) return zero;
  return FromGlm(glm::inverse(g));
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      t(r, c) = (*this)(c, r);
  return t;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  const Vector4 v = *this * Vector4{p.x, p.y, p.z, 1.0f};
  // For an affine matrix, whose bottom row is 0, 0, 0, 1, w is 1 and the result matches
  // MultiplyPoint3x4. A point that maps to w = 0 gives infinities or NaN.
  const float invW = 1.0f / v.w;
  return {v.x * invW, v.y * invW, v.z * invW};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
  return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
          m20 * p.x + m21 * p.y + m22 * p.z + m23};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z,
          m20 * v.x + m21 * v.y + m22 * v.z};
}

Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
  // Rotating each scaled axis gives the first three columns of translate * rotate * scale without
  // multiplying matrices. Scale therefore acts first and translation last.
  const Vector3 right = q * Vector3{s.x, 0.0f, 0.0f};
  const Vector3 up = q * Vector3{0.0f, s.y, 0.0f};
  const Vector3 forward = q * Vector3{0.0f, 0.0f, s.z};
  return {Vector4{right.x, right.y, right.z, 0.0f}, Vector4{up.x, up.y, up.z, 0.0f},
          Vector4{forward.x, forward.y, forward.z, 0.0f}, Vector4{t.x, t.y, t.z, 1.0f}};
}

Matrix4x4 Matrix4x4::Translate(const Vector3& t) {
  return TRS(t, Quaternion::identity, Vector3::one);
}
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
  return TRS(Vector3::zero, q, Vector3::one);
}
Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
  return TRS(Vector3::zero, Quaternion::identity, s);
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
  const float cot = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
  const float depth = zNear - zFar;
  Matrix4x4 m;
  m.m00 = cot / aspect;
  m.m11 = cot;
  // Depth is arranged so that dividing by w = -z maps the near plane to -1 and the far plane to 1.
  // With near 1 and far 3, m22 is -2 and m23 is -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3.
  m.m22 = (zFar + zNear) / depth;
  m.m23 = 2.0f * zFar * zNear / depth;
  m.m32 = -1.0f;
  return m;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
  Matrix4x4 m;
  m.m00 = 2.0f / (right - left);
  m.m11 = 2.0f / (top - bottom);
  m.m22 = -2.0f / (zFar - zNear);
  // The offsets centre each range on 0: left 0 and right 4 give m00 = 0.5 and m03 = -1, so x = 0
  // maps to -1 and x = 4 to 1.
  m.m03 = -(right + left) / (right - left);
  m.m13 = -(top + bottom) / (top - bottom);
  m.m23 = -(zFar + zNear) / (zFar - zNear);
  m.m33 = 1.0f;
  return m;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
  // This maps the object's local space to the space of `from`, so it is not a view matrix by
  // itself.
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  // A separate result lets callers write a = a * b. Applied to a vector, the product acts with b
  // first and then a.
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      r(row, col) = a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col) +
                    a(row, 3) * b(3, col);
  return r;
}

Vector4 operator*(const Matrix4x4& m, const Vector4& v) {
  return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w,
          m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
          m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w,
          m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

// Columns are compared with Vector4's operator==, so how exact the match must be is decided there.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int c = 0; c < 4; ++c)
    if (!(a.GetColumn(c) == b.GetColumn(c))) return false;
  return true;
}

}  // namespace engine
