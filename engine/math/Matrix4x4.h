#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"

namespace engine {

// A 4x4 float matrix acting on column vectors (M * v). Element mRC is row R, column C;
// storage and operator[] are column-major. A default-constructed matrix is all zeros.
// Projection matrices follow the OpenGL convention (view space looks down -Z, clip depth
// -1..1), as the engine's cameras do.
struct Matrix4x4 {
  float m00 = 0, m10 = 0, m20 = 0, m30 = 0;  // column 0
  float m01 = 0, m11 = 0, m21 = 0, m31 = 0;  // column 1
  float m02 = 0, m12 = 0, m22 = 0, m32 = 0;  // column 2
  float m03 = 0, m13 = 0, m23 = 0, m33 = 0;  // column 3

  constexpr Matrix4x4() = default;
  Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2,
            const Vector4& column3);

  static const Matrix4x4 identity;
  static const Matrix4x4 zero;

  // Element at (row, column), both 0..3.
  float& operator()(int row, int column);
  float operator()(int row, int column) const;
  // Element by column-major index 0..15.
  float& operator[](int index);
  float operator[](int index) const;

  Vector4 GetColumn(int index) const;
  Vector4 GetRow(int index) const;
  void SetColumn(int index, const Vector4& column);
  void SetRow(int index, const Vector4& row);

  // The zero matrix when this one is singular.
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  float determinant() const;

  // Transforms a point with the full matrix, dividing by w.
  Vector3 MultiplyPoint(const Vector3& point) const;
  // Transforms a point by the affine part only (rotation, scale, translation).
  Vector3 MultiplyPoint3x4(const Vector3& point) const;
  // Transforms a direction (no translation).
  Vector3 MultiplyVector(const Vector3& vector) const;

  static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
  static Matrix4x4 Translate(const Vector3& offset);
  static Matrix4x4 Rotate(const Quaternion& rotation);
  static Matrix4x4 Scale(const Vector3& scale);
  // Vertical field of view in degrees.
  static Matrix4x4 Perspective(float fieldOfView, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // The pose of an object at `from` facing `to` (columns right, up, forward, from): the
  // same as TRS(from, LookRotation(to - from, up), one).
  static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);

  friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
  friend Vector4 operator*(const Matrix4x4& m, const Vector4& v);
  friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
};

inline constexpr Matrix4x4 Matrix4x4::zero{};
inline constexpr Matrix4x4 Matrix4x4::identity = [] {
  Matrix4x4 m;
  m.m00 = m.m11 = m.m22 = m.m33 = 1.0f;
  return m;
}();

}  // namespace engine
