#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    Screen::Reset();
  }
  void TearDown() override {
    Screen::Reset();
    Engine::Reset();
  }

  Camera* MakeCamera(const Vector3& position = Vector3::zero,
                     const Quaternion& rotation = Quaternion::identity) {
    SceneObject* o = SceneObject::Create("Camera");
    o->transform()->position(position);
    o->transform()->rotation(rotation);
    return o->AddComponent<Camera>();
  }
};

TEST_F(CameraTest, PerspectiveProjectionGivesExactScreenPoints) {
  Camera* cam = MakeCamera();
  cam->fieldOfView = 90.0f;  // tan(45) = 1: a point at depth d spans +-d vertically
  ASSERT_FLOAT_EQ(cam->aspect(), 1920.0f / 1080.0f);
  struct Case {
    Vector3 world;
    Vector3 screen;
  };
  const Case cases[] = {
      {{0, 0, 10}, {960, 540, 10}},
      {{1, 0, 1}, {960 + 960 * 0.5625f, 540, 1}},  // x / (d * aspect) = 0.5625
      {{0, 1, 1}, {960, 1080, 1}},
      {{0, -2, 4}, {960, 270, 4}},
      {{-16.0f / 9.0f, 1, 1}, {0, 1080, 1}},
  };
  for (const auto& c : cases) {
    ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
    ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
  }
  ExpectNear(cam->WorldToViewportPoint({0, 1, 1}), {0.5f, 1.0f, 1.0f}, 1e-6f);
}

TEST_F(CameraTest, OrthographicProjectionGivesExactScreenPoints) {
  Screen::SetResolution(1000, 500);
  Camera* cam = MakeCamera({0, 0, -10});
  cam->orthographic = true;
  cam->orthographicSize = 5.0f;  // half height 5, half width 10
  const std::pair<Vector3, Vector3> cases[] = {
      {{10, 5, -7}, {1000, 500, 3}},
      {{-5, -2.5f, -9}, {250, 125, 1}},
      {{0, 0, 0}, {500, 250, 10}},
  };
  for (const auto& [world, screen] : cases) {
    ExpectNear(cam->WorldToScreenPoint(world), screen);
    ExpectNear(cam->ScreenToWorldPoint(screen), world);
  }
  Ray ray = cam->ScreenPointToRay({250, 125, 0});
  ExpectNear(ray.origin, {-5, -2.5f, -10 + cam->nearClipPlane});
  ExpectNear(ray.direction, Vector3::forward, 1e-6f);
}

TEST_F(CameraTest, APosedCameraRoundTripsPointsAndRays) {
  // Turned to look along +X, tilted down a little, away from the origin.
  Camera* cam = MakeCamera({1, 2, 3}, Quaternion::Euler(20, 90, 0));
  cam->fieldOfView = 50.0f;
  ExpectNear(cam->WorldToScreenPoint(Vector3(1, 2, 3) + cam->transform()->forward() * 7.0f),
             {960, 540, 7});
  const Vector3 points[] = {{20, -3, 5}, {4, 2.5f, 1}, {9, 0, 8}, {30, 10, -4}};
  for (const auto& p : points) {
    const Vector3 screen = cam->WorldToScreenPoint(p);
    ExpectNear(cam->ScreenToWorldPoint(screen), p, 2e-3f);
    const Vector3 viewport = cam->WorldToViewportPoint(p);
    ExpectNear(cam->ScreenToViewportPoint(screen), viewport, 1e-5f);
    ExpectNear(cam->ViewportToWorldPoint(viewport), p, 2e-3f);
    // The ray through the point's screen position passes through the point.
    const Ray ray = cam->ScreenPointToRay(screen);
    const Vector3 toPoint = p - ray.origin;
    ExpectNear(ray.direction, toPoint.normalized(), 1e-4f);
  }
  // The ray of the centre leaves from the near plane along the view axis.
  const Ray centre = cam->ViewportPointToRay({0.5f, 0.5f, 0});
  ExpectNear(centre.origin, Vector3(1, 2, 3) + cam->transform()->forward() * cam->nearClipPlane);
  ExpectNear(centre.direction, cam->transform()->forward(), 1e-5f);
}

TEST_F(CameraTest, ProjectionAndViewMatricesAgreeWithTheScreenPoints) {
  Camera* cam = MakeCamera({0, 1, -5}, Quaternion::Euler(0, 30, 0));
  for (bool ortho : {false, true}) {
    cam->orthographic = ortho;
    const Vector3 p(2, 1.5f, 3);
    const Vector3 view = cam->worldToCameraMatrix().MultiplyPoint3x4(p);
    const Vector4 clip = cam->projectionMatrix() * Vector4(view.x, view.y, view.z, 1.0f);
    const Vector3 viewport = cam->WorldToViewportPoint(p);
    EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, viewport.x, 1e-5f) << ortho;
    EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, viewport.y, 1e-5f) << ortho;
    // Camera space looks down -Z.
    EXPECT_NEAR(-cam->worldToCameraMatrix().MultiplyPoint3x4(p).z, viewport.z, 1e-5f) << ortho;
  }
}

// A set projection (here the computed one turned half a turn about the view axis, as a
// scale of (-1, -1, 1) makes it) is what the screen points, the projection and the rays
// follow until it is reset; one that is not a plain perspective (off-centre) as well.
TEST_F(CameraTest, ASetProjectionIsFollowedUntilItIsReset) {
  Camera* cam = MakeCamera({1, 2, 3}, Quaternion::Euler(20, 90, 0));
  cam->fieldOfView = 50.0f;
  const Matrix4x4 computed = cam->projectionMatrix();
  const Vector3 p = Vector3(1, 2, 3) + cam->transform()->forward() * 6.0f +
                    cam->transform()->right() * 1.5f + cam->transform()->up() * 0.5f;
  const Vector3 before = cam->WorldToScreenPoint(p);
  ASSERT_GT(before.x, 960.0f);
  ASSERT_GT(before.y, 540.0f);

  cam->projectionMatrix(computed * Matrix4x4::Scale(Vector3(-1, -1, 1)));
  EXPECT_TRUE(cam->projectionMatrixSet());
  EXPECT_EQ(cam->projectionMatrix(), computed * Matrix4x4::Scale(Vector3(-1, -1, 1)));
  // Mirrored through the centre of the screen; the depth stays.
  ExpectNear(cam->WorldToScreenPoint(p), {1920 - before.x, 1080 - before.y, before.z});
  ExpectNear(cam->Projection().WorldToScreenPoint(p), cam->WorldToScreenPoint(p));
  ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p, 2e-3f);
  // The ray through the flipped spot passes through the point, from the near plane.
  const Ray ray = cam->ScreenPointToRay(cam->WorldToScreenPoint(p));
  ExpectNear(ray.direction, (p - ray.origin).normalized(), 1e-4f);
  EXPECT_NEAR(cam->transform()->InverseTransformPoint(ray.origin).z, cam->nearClipPlane, 1e-4f);
  // The ray through the old spot now leaves on the other side of the view axis.
  const Vector3 side =
      cam->transform()->InverseTransformDirection(cam->ScreenPointToRay(before).direction);
  EXPECT_LT(side.x, 0.0f);
  EXPECT_LT(side.y, 0.0f);

  // An off-centre projection: the centre of the screen no longer looks along the axis.
  Matrix4x4 shifted = computed;
  shifted.m02 = 0.5f;  // x in clip space moves by half the view per unit of depth
  cam->projectionMatrix(shifted);
  for (const Vector3& q : {p, Vector3(9, 0, 8), Vector3(20, -3, 5)}) {
    const Vector3 view = cam->worldToCameraMatrix().MultiplyPoint3x4(q);
    const Vector4 clip = shifted * Vector4(view.x, view.y, view.z, 1.0f);
    ExpectNear(cam->WorldToViewportPoint(q),
               {clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, -view.z}, 1e-5f);
    ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(q)), q, 2e-3f);
  }

  cam->ResetProjectionMatrix();
  EXPECT_FALSE(cam->projectionMatrixSet());
  EXPECT_EQ(cam->projectionMatrix(), computed);
  ExpectNear(cam->WorldToScreenPoint(p), before);
  // Reset, the projection follows the settings again.
  cam->fieldOfView = 30.0f;
  EXPECT_FALSE(cam->projectionMatrix() == computed);
}

TEST_F(CameraTest, ViewportRectAndTargetTextureSetThePixelRect) {
  Camera* cam = MakeCamera();
  cam->rect = Rect(0.5f, 0.0f, 0.5f, 0.5f);
  EXPECT_EQ(cam->pixelRect(), Rect(960, 0, 960, 540));
  EXPECT_EQ(cam->pixelWidth(), 960);
  ExpectNear(cam->WorldToScreenPoint({0, 0, 5}), {1440, 270, 5});
  cam->rect = Rect(-0.5f, 0.5f, 1.0f, 1.0f);  // clipped to the screen
  EXPECT_EQ(cam->pixelRect(), Rect(0, 540, 960, 540));
  cam->rect = Rect(0, 0, 1, 1);
  cam->targetTexture = RenderTexture::Create(256, 128);
  EXPECT_EQ(cam->pixelRect(), Rect(0, 0, 256, 128));
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  cam->aspect(1.0f);
  EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
  cam->ResetAspect();
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  Camera* untagged = MakeCamera();
  Camera* first = MakeCamera();
  Camera* second = MakeCamera();
  EXPECT_EQ(Camera::main(), nullptr);
  second->sceneObject()->tag("MainCamera");
  first->sceneObject()->tag("MainCamera");
  EXPECT_EQ(Camera::main(), first);
  first->enabled(false);
  EXPECT_EQ(Camera::main(), second);
  first->enabled(true);  // enabled again, it now comes after the second
  EXPECT_EQ(Camera::main(), second);
  Object::DestroyImmediate(second->sceneObject());
  EXPECT_EQ(Camera::main(), first);
  first->sceneObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{untagged}));
}

TEST_F(CameraTest, CullingMaskSelectsLayersAndCopyFromTakesSettings) {
  Camera* cam = MakeCamera();
  EXPECT_TRUE(cam->DrawsLayer(0));
  EXPECT_TRUE(cam->DrawsLayer(31));
  cam->cullingMask = (1 << 5) | (1 << 31);
  EXPECT_FALSE(cam->DrawsLayer(0));
  EXPECT_TRUE(cam->DrawsLayer(5));
  EXPECT_TRUE(cam->DrawsLayer(31));
  EXPECT_FALSE(cam->DrawsLayer(32));
  cam->nearClipPlane = 0.01f;
  cam->clearFlags = CameraClearFlags::SolidColor;
  Camera* copy = MakeCamera({5, 5, 5});
  copy->CopyFrom(*cam);
  EXPECT_EQ(copy->cullingMask, cam->cullingMask);
  EXPECT_FLOAT_EQ(copy->nearClipPlane, 0.01f);
  EXPECT_EQ(copy->clearFlags, CameraClearFlags::SolidColor);
  ExpectNear(copy->transform()->position(), {5, 5, 5});
}

}  // namespace
}  // namespace engine
