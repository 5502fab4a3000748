// What a frame draws and leaves out: shaders the system names, cameras whose picture a later
// one clears away, renderers outside the view, and the sky.
#include <array>

#include "tests/engine/render/gl/GlScene.h"

namespace engine::gl::test {
namespace {

using SceneViewTest = GlSceneTest;

TEST_F(SceneViewTest, TheSystemsShadersDrawTheirColourNotTheErrorMagenta) {
  MakeCamera(Color(0, 0, 0, 1));
  RenderSettings::ambientMode(AmbientMode::Flat);
  RenderSettings::ambientLight(Color(1, 1, 1, 1));
  Material* material = Material::Create("Standard");
  MakeCube(Vector3(0, 0, 3), material);
  for (const char* name : {"Standard", "Vertex Color Standard", "Unlit", "Unlit/Color",
                           "UI/Default", "UI/RenderAboveUi", "Sprites Shader"}) {
    SCOPED_TRACE(name);
    material->shader(Shader::Find(name));
    material->SetColor("_Color", Color(0, 1, 0, 1));
    ASSERT_FALSE(material->shader()->isErrorShader());
    EXPECT_TRUE(PixelNear(Screenshot(), 80, 60, {0, 255, 0}, 8));
  }
  material->shader(Shader::Find("No Such Shader"));
  EXPECT_TRUE(PixelNear(Screenshot(), 80, 60, {255, 0, 255})) << "an unknown name stays magenta";
}

TEST_F(SceneViewTest, ACameraThatALaterOneClearsAwayIsNotDrawn) {
  Camera* first = MakeCamera(Color(1, 0, 0, 1));
  first->depth = -1;
  MakeCube(Vector3(0, 0, 3), Unlit(Color(1, 1, 0, 1)));
  Camera* second = MakeCamera(Color(0, 0, 1, 1));
  Screenshot();
  EXPECT_EQ(renderer_->lastFrame().cameras, 1) << "the same view is drawn once";
  // A later camera over part of the screen leaves the rest to the first one.
  second->rect = Rect(0, 0, 0.5f, 1);
  const Raster r = Screenshot();
  EXPECT_EQ(renderer_->lastFrame().cameras, 2);
  EXPECT_TRUE(PixelNear(r, 150, 10, {255, 0, 0}));
  // A later camera that only clears depth draws over the first one's picture.
  second->rect = Rect(0, 0, 1, 1);
  second->clearFlags = CameraClearFlags::Depth;
  Screenshot();
  EXPECT_EQ(renderer_->lastFrame().cameras, 2);
}

// A camera after the scene's one that clears only depth (a tool overlay) is left out while
// nothing it would draw is there and nobody after it reads the depth it clears; it is drawn
// as soon as either changes, and the picture stays the one the full draw makes.
TEST_F(SceneViewTest, ADepthClearingCameraWithNothingToDrawIsLeftOut) {
  constexpr int kTools = 20, kLate = 21;
  struct Case {
    const char* name;
    bool toolCube;    // a cube on the tool camera's layer
    bool lateCamera;  // a camera after it that keeps the depth it finds
    int cameras;
    std::array<int, 3> centre;
  };
  const Case cases[] = {
      {"nothing to draw", false, false, 1, {255, 0, 0}},
      {"a cube on its layer", true, false, 2, {0, 255, 0}},
      {"a later camera reads its cleared depth", false, true, 3, {255, 255, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    MakeCamera(Color(0, 0, 1, 1))->cullingMask = ~((1 << kTools) | (1 << kLate));
    MakeCube(Vector3(0, 0, 3), Unlit(Color(1, 0, 0, 1)), "Scene");
    Camera* tools = MakeCamera();
    tools->clearFlags = CameraClearFlags::Depth;
    tools->cullingMask = 1 << kTools;
    tools->depth = 1;
    if (c.toolCube) MakeCube(Vector3(0, 0, 5), Unlit(Color(0, 1, 0, 1)), "Tool")->layer(kTools);
    if (c.lateCamera) {
      Camera* late = MakeCamera();
      late->clearFlags = CameraClearFlags::Nothing;
      late->cullingMask = 1 << kLate;
      late->depth = 2;
      // Behind the scene's cube: it shows only over a cleared depth.
      MakeCube(Vector3(0, 0, 5), Unlit(Color(1, 1, 0, 1)), "Late")->layer(kLate);
    }
    const Raster r = Screenshot();
    EXPECT_EQ(renderer_->lastFrame().cameras, c.cameras);
    EXPECT_TRUE(PixelNear(r, 80, 60, c.centre));
    EXPECT_TRUE(PixelNear(r, 2, 2, {0, 0, 255}));
  }
}

// The screen reads with its first row at the top, opaque even where the clear left alpha 0.
TEST_F(SceneViewTest, TheScreenReadsFromTheTopAndOpaque) {
  MakeCamera(Color(0, 0, 1, 0));
  MakeCube(Vector3(0, 0.9f, 3), Unlit(Color(1, 0, 0, 0.25f)));
  const Raster r = Screenshot();
  ASSERT_EQ(r.width, 160);
  ASSERT_EQ(r.height, 120);
  EXPECT_TRUE(PixelNear(r, 80, 30, {255, 0, 0})) << "the raised cube in the upper half";
  EXPECT_TRUE(PixelNear(r, 80, 100, {0, 0, 255}));
  for (size_t i = 3; i < r.pixels.size(); i += 4)
    ASSERT_EQ(r.pixels[i], 255) << "pixel " << i / 4;
}

TEST_F(SceneViewTest, RenderersOutsideTheViewCostNoDraw) {
  MakeCamera();
  MakeCube(Vector3(0, 0, 3), Unlit(Color(1, 0, 0, 1)), "Ahead");
  for (const Vector3& away :
       {Vector3(0, 0, -3), Vector3(40, 0, 3), Vector3(0, -40, 3), Vector3(0, 0, 5000)}) {
    MakeCube(away, Unlit(Color(0, 1, 0, 1)), "Away");
  }
  // Partly inside the view: drawn.
  MakeCube(Vector3(2.0f, 0, 3), Unlit(Color(0, 1, 0, 1)), "Edge");
  const Raster r = Screenshot();
  EXPECT_TRUE(PixelNear(r, 80, 60, {255, 0, 0}));
  EXPECT_EQ(renderer_->lastFrame().culled, 4);
  EXPECT_EQ(renderer_->lastFrame().drawCalls, 2);
}

TEST_F(SceneViewTest, ACameraClearingToTheSkyboxShowsASkyOverAGround) {
  Camera* camera = MakeCamera();
  camera->clearFlags = CameraClearFlags::Skybox;
  const Raster r = Screenshot();
  const uint8_t* top = r.at(80, 2);
  const uint8_t* bottom = r.at(80, 117);
  EXPECT_GT(top[2], top[0] + 40) << "blue sky above";
  EXPECT_LT(bottom[2], bottom[0] + 20) << "a ground below the horizon, not sky";
  EXPECT_NE(Luma(r, 80, 2), Luma(r, 80, 50)) << "a gradient, not one colour";
}

// The sky is shaded only where the opaque draws left the far plane, under what is
// transparent, and still first when an opaque draw leaves its pixels without colour.
TEST_F(SceneViewTest, TheSkyFillsWhatTheOpaqueDrawsLeaveAndLiesUnderTransparentOnes) {
  Camera* camera = MakeCamera();
  camera->clearFlags = CameraClearFlags::Skybox;
  const Raster empty = Screenshot();
  const auto sky = [&](int x, int y) {
    const uint8_t* p = empty.at(x, y);
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  MakeCube(Vector3(0, 0, 3), Unlit(Color(1, 0, 0, 1)));
  Material* glass = Unlit(Color(0, 1, 0, 0.5f));
  glass->renderQueue(3000);
  MakeQuad(Vector3(-0.9f, 0, 2), glass, "Glass");  // left of the cube, over the sky
  Raster r = Screenshot();
  EXPECT_TRUE(PixelNear(r, 80, 60, {255, 0, 0})) << "the cube covers the sky";
  EXPECT_TRUE(PixelNear(r, 80, 2, sky(80, 2))) << "the sky around it as without it";
  // Half the glass's green over the sky: the sky came first.
  const auto behindGlass = sky(32, 60);
  EXPECT_TRUE(PixelNear(r, 32, 60,
                        {behindGlass[0] / 2, (behindGlass[1] + 255) / 2, behindGlass[2] / 2}, 6));

  // A depth-only mask in front writes no colour: the sky must show through it.
  Material* mask = Material::Create("Masked/Mask");
  MakeQuad(Vector3(0.9f, 0, 2), mask, "Mask");
  r = Screenshot();
  EXPECT_TRUE(PixelNear(r, 128, 60, sky(128, 60))) << "the sky under the mask, not the clear";
  EXPECT_TRUE(PixelNear(r, 80, 60, {255, 0, 0}));
}

}  // namespace
}  // namespace engine::gl::test
