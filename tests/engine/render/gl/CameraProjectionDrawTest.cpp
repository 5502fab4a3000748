// A camera's set projection is what the renderer draws with: a projection turned half a turn
// about the view axis (a scale of (-1, -1, 1)) shows a one-sided quad in the top-left corner
// at the bottom right, still facing the camera, and the reset brings it back.
#include "tests/engine/render/gl/GlScene.h"

namespace engine::gl::test {
namespace {

using CameraProjectionDrawTest = GlSceneTest;

TEST_F(CameraProjectionDrawTest, AFlippedProjectionDrawsTheCornerQuadInTheOppositeCorner) {
  Camera* camera = MakeCamera(Color(0, 0, 1, 1));
  // At depth 4 the view is about 6.2 x 4.6 units: the quad stands near the top-left corner.
  SceneObject* marker = MakeQuad(Vector3(-2.0f, 1.4f, 4.0f), Unlit(Color(1, 0, 0, 1)), "Marker");
  marker->transform()->localScale(Vector3(0.6f, 0.6f, 1.0f));
  const int nearX = 28, nearY = 24;  // the quad's centre on the screen, rows from the top
  const int farX = Screen::width() - 1 - nearX, farY = Screen::height() - 1 - nearY;

  Raster plain = Screenshot();
  EXPECT_TRUE(PixelNear(plain, nearX, nearY, {255, 0, 0}));
  EXPECT_TRUE(PixelNear(plain, farX, farY, {0, 0, 255}));

  camera->projectionMatrix(camera->projectionMatrix() * Matrix4x4::Scale(Vector3(-1, -1, 1)));
  Raster flipped = Screenshot();
  EXPECT_TRUE(PixelNear(flipped, nearX, nearY, {0, 0, 255}));
  EXPECT_TRUE(PixelNear(flipped, farX, farY, {255, 0, 0})) << "a one-sided quad stays front-facing";
  // The whole picture is the plain one turned half a turn.
  int differing = 0;
  for (int y = 0; y < Screen::height(); ++y)
    for (int x = 0; x < Screen::width(); ++x)
      differing +=
          Pixel(plain, x, y) != Pixel(flipped, Screen::width() - 1 - x, Screen::height() - 1 - y);
  EXPECT_LE(differing, 40) << "only pixels along the quad's edges may round differently";

  camera->ResetProjectionMatrix();
  Raster reset = Screenshot();
  EXPECT_TRUE(PixelNear(reset, nearX, nearY, {255, 0, 0}));
  EXPECT_TRUE(PixelNear(reset, farX, farY, {0, 0, 255}));
}

}  // namespace
}  // namespace engine::gl::test
