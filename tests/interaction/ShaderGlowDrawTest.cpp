#include <gtest/gtest.h>

#include "engine/runtime/Player.h"
#include "interaction/ShaderGlow.h"
#include "tests/engine/render/gl/GlScene.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

using engine::Color;
using engine::Raster;
using engine::Vector3;

// A grey cube 4 units in front of the camera on black: its glow is drawn by the renderer.
class ShaderGlowDrawTest : public engine::gl::test::GlSceneTest {
 protected:
  void SetUp() override {
    GlSceneTest::SetUp();
    camera = MakeCamera(Color(0, 0, 0, 1));
    camera->sceneObject()->tag("MainCamera");
    cube = MakeCube(Vector3(0, 0, 4), Unlit(Color(0.5f, 0.5f, 0.5f, 1)));
  }
  // Whether the pixel is mostly the glow's orange: red well above green, green above blue.
  static bool Orange(const Raster& r, int x, int y) {
    const uint8_t* p = r.at(x, y);
    return p[0] > 60 && p[0] > p[1] + 30 && p[1] > p[2] + 10;
  }
  engine::Camera* camera = nullptr;
  engine::SceneObject* cube = nullptr;
};

TEST_F(ShaderGlowDrawTest, AnAlwaysOnGlowRimsItsObjectAndNothingElse) {
  const Raster before = Screenshot();
  // The cube is about 30 pixels across, centred on the 160 x 120 screen.
  ASSERT_TRUE(engine::gl::test::PixelNear(before, 80, 60, {128, 128, 128}));
  ASSERT_TRUE(engine::gl::test::PixelNear(before, 80, 40, {0, 0, 0}));

  auto* glow = cube->AddComponent<ShaderGlow>();
  glow->glowMode = GlowMode::alwaysOn;
  glow->scaleGlow = false;
  glow->glowIntensity = 4.0f;  // about a third larger at this distance
  glow->glowColor = Color(1.0f, 0.518f, 0.0f, 1.0f);
  engine::Player::Run(3);
  ASSERT_TRUE(glow->highlighted);
  const Raster after = Screenshot();

  // Just outside each edge of the cube the rim is orange.
  for (const auto& [x, y] : {std::pair{80, 40}, {80, 80}, {60, 60}, {100, 60}})
    EXPECT_TRUE(Orange(after, x, y)) << "no glow at " << x << ", " << y;
  // Far from it nothing changed, and the object itself keeps its colour.
  for (const auto& [x, y] : {std::pair{5, 5}, {150, 110}, {80, 10}, {20, 60}})
    EXPECT_TRUE(engine::gl::test::PixelNear(after, x, y, {0, 0, 0})) << x << ", " << y;
  EXPECT_TRUE(engine::gl::test::PixelNear(after, 80, 60, {128, 128, 128}));

  glow->lightOff();
  EXPECT_TRUE(engine::gl::test::PixelNear(Screenshot(), 80, 40, {0, 0, 0}));
}

TEST_F(ShaderGlowDrawTest, TheHiddenGlowStaysBehindACloserObjectAndTheVisibleOneShowsThrough) {
  struct Case {
    const char* name;
    bool noOcclusion;
    bool shows;
  };
  for (const Case& c : {Case{"hidden", false, false}, Case{"visible", true, true}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    // A blue wall between the camera and the glowing cube hides its rim.
    engine::SceneObject* wall = MakeQuad(Vector3(0, 0, 1), Unlit(Color(0, 0, 1, 1)));
    wall->transform()->localScale(Vector3(3, 3, 1));
    auto* glow = cube->AddComponent<ShaderGlow>();
    glow->glowMode = GlowMode::alwaysOn;
    glow->scaleGlow = false;
    glow->glowIntensity = 4.0f;
    glow->noOcclusion = c.noOcclusion;
    engine::Player::Run(3);
    const Raster r = Screenshot();
    const uint8_t* p = r.at(80, 40);
    EXPECT_EQ(p[0] > 60, c.shows) << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    TearDown();
  }
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
