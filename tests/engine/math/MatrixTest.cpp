/*
 * Checks 4x4 transforms by pushing known points and directions through them. Vectors are columns,
 * so translation sits in column 3 and the right-hand matrix of a product acts first. Results that
 * pass through trigonometry or division are compared with Near or NearIdentity, and stored
 * elements are compared directly.
 */
#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"
#include "tests/engine/math/MathPrinters.h"

namespace engine {
namespace {

using test::Near;

// Uses an absolute tolerance per element, since an inverse computed in floats rarely multiplies
// back to exact ones and zeros.
bool NearIdentity(const Matrix4x4& m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (std::fabs(m(r, c) - (r == c ? 1.0f : 0.0f)) > 1e-4f) return false;
  return true;
}

TEST(Matrix4x4Test, TrsAppliesScaleThenRotationThenTranslation) {
  const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
  // Forward scales to (0, 0, 2), turns to (2, 0, 0) and then moves by (1, 2, 3). Any other order
  // would land elsewhere. MultiplyVector, below, leaves out the move.
  EXPECT_TRUE(Near(m.MultiplyPoint3x4(Vector3::forward), {3, 2, 3}));
  EXPECT_TRUE(Near(m.MultiplyPoint(Vector3::forward), {3, 2, 3}));
  EXPECT_TRUE(Near(m.MultiplyVector(Vector3::forward), {2, 0, 0}));
  EXPECT_EQ(m.GetColumn(3), Vector4(1, 2, 3, 1));
}

TEST(Matrix4x4Test, ElementAccessAgreesAcrossForms) {
  Matrix4x4 m = Matrix4x4::Translate({5, 6, 7});
  EXPECT_EQ(m.m03, 5.0f);
  // The call operator takes row then column, while the single index counts down the columns: 3 * 4
  // + 2 = 14.
  EXPECT_EQ(m(1, 3), 6.0f);
  EXPECT_EQ(m[14], 7.0f);  // column-major: column 3, row 2
  EXPECT_EQ(m.GetRow(0), Vector4(1, 0, 0, 5));
  m(3, 0) = 9;
  EXPECT_EQ(m.m30, 9.0f);
  m.SetRow(2, {1, 2, 3, 4});
  EXPECT_EQ(m.GetColumn(2), Vector4(0, 0, 3, 0));
}

TEST(Matrix4x4Test, InverseTimesMatrixIsIdentity) {
  // The projection matrix has a bottom row other than (0, 0, 0, 1), so an inverse that assumes an
  // affine matrix would fail here.
  const Matrix4x4 matrices[] = {
      Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler(20, 40, 60), {1, 2, 0.5f}),
      Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000),
      Matrix4x4::Ortho(-4, 4, -3, 3, 0.1f, 50),
  };
  for (const Matrix4x4& m : matrices) {
    EXPECT_TRUE(NearIdentity(m.inverse() * m));
    EXPECT_TRUE(NearIdentity(m * m.inverse()));
  }
  EXPECT_TRUE(Matrix4x4::Scale({1, 0, 1}).inverse() == Matrix4x4::zero);  // singular
}

TEST(Matrix4x4Test, ProductAppliesTheRightOperandFirst) {
  const Matrix4x4 t = Matrix4x4::Translate({10, 0, 0});
  const Matrix4x4 r = Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0));
  EXPECT_TRUE(Near((t * r).MultiplyPoint(Vector3::forward), {11, 0, 0}));
  // Translating first gives (10, 0, 1), and the 90 degree yaw then carries x to -z, giving (1, 0,
  // -10).
  EXPECT_TRUE(Near((r * t).MultiplyPoint(Vector3::forward), {1, 0, -10}));
  EXPECT_FLOAT_EQ(Matrix4x4::Scale({2, 3, 4}).determinant(), 24.0f);
  EXPECT_EQ(t.transpose().GetRow(3), Vector4(10, 0, 0, 1));
}

TEST(Matrix4x4Test, PerspectiveProjectsViewSpacePointsToClipSpace) {
  // View space looks down -Z; near maps to depth -1 and far to +1.
  const Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 100);
  EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, -1}), {0, 0, -1}));
  EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, -100}), {0, 0, 1}));
  EXPECT_TRUE(Near(p.MultiplyPoint({2, 1, -1}), {1, 1, -1}));
  // m32 = -1 makes w the depth in front of the camera, here 2. So x = 1 * 0.5 / 2 and y = 1 / 2,
  // where the 0.5 comes from the aspect ratio of 2. Depth is not linear: z = -2 is already just
  // past the middle of the range.
  EXPECT_TRUE(Near(p.MultiplyPoint({1, 1, -2}), {0.25f, 0.5f, 1.0f / 99.0f}));
  EXPECT_EQ(p.m32, -1.0f);
  EXPECT_EQ(p.m33, 0.0f);
}

TEST(Matrix4x4Test, OrthoMapsTheBoxToTheUnitCube) {
  const Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 1, 0.1f, 10);
  EXPECT_TRUE(Near(o.MultiplyPoint({2, 1, -10}), {1, 1, 1}));
  EXPECT_TRUE(Near(o.MultiplyPoint({-2, -1, -0.1f}), {-1, -1, -1}));
  // Orthographic depth is linear, so the midpoint of 0.1 and 10 maps to 0.
  EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, -5.05f}), {0, 0, 0}));
}

TEST(Matrix4x4Test, LookAtIsThePoseFacingTheTarget) {
  // The result maps local space to world space, so the local origin lands on the eye position. A
  // view matrix would be its inverse.
  const Matrix4x4 m = Matrix4x4::LookAt({1, 1, 1}, {6, 1, 1}, Vector3::up);
  EXPECT_TRUE(Near(m.MultiplyVector(Vector3::forward), Vector3::right));
  EXPECT_TRUE(Near(m.MultiplyVector(Vector3::up), Vector3::up));
  EXPECT_TRUE(Near(m.MultiplyPoint3x4(Vector3::zero), {1, 1, 1}));
}

}  // namespace
}  // namespace engine
