#include <gtest/gtest.h>

#include "engine/runtime/Player.h"
#include "interaction/HighlightCamera.h"
#include "interaction/OutlineManager.h"
#include "tests/engine/render/gl/GlScene.h"
#include "tests/interaction/InteractionTestSupport.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

using engine::Color;
using engine::Raster;
using engine::Vector3;

class SelectedFake : public FakeInteractable {
 public:
  QV_CLONEABLE(SelectedFake)
  std::vector<engine::Renderer*> Highlights() const override { return renderers; }
  std::vector<engine::Renderer*> renderers;
};

// A grey cube on black before a camera that carries the highlight settings.
class HighlightCameraDrawTest : public engine::gl::test::GlSceneTest {
 protected:
  void SetUp() override {
    GlSceneTest::SetUp();
    camera = MakeCamera(Color(0, 0, 0, 1));
    camera->sceneObject()->tag("MainCamera");
    settings = camera->sceneObject()->AddComponent<HighlightCamera>();
    cube = MakeCube(Vector3(0, 0, 4), Unlit(Color(0.5f, 0.5f, 0.5f, 1)), "Cube");
    target = engine::SceneObject::Create("Target")->AddComponent<SelectedFake>();
    target->renderers = {cube->GetComponent<engine::Renderer>()};
    device = OutlineManager::AddDevice();
  }
  // Orange: red well above blue.
  static bool Orange(const Raster& r, int x, int y) {
    const uint8_t* p = r.at(x, y);
    return p[0] > 60 && p[0] > p[2] + 40 && p[1] > p[2];
  }
  engine::Camera* camera = nullptr;
  HighlightCamera* settings = nullptr;
  engine::SceneObject* cube = nullptr;
  SelectedFake* target = nullptr;
  int32_t device = 0;
};

// The cube's centre on the 160 x 120 screen and a point just above its top edge.
constexpr int kX = 80, kY = 60, kAbove = 43;

TEST_F(HighlightCameraDrawTest, TheSelectedObjectIsOutlinedUntilItIsDeselected) {
  engine::Player::Run(1);
  Raster r = Screenshot();
  EXPECT_TRUE(engine::gl::test::PixelNear(r, kX, kAbove, {0, 0, 0})) << "nothing selected yet";

  OutlineManager::AddSelectionHighlight(target, device);
  engine::Player::Run(1);
  r = Screenshot();
  EXPECT_TRUE(Orange(r, kX, kAbove)) << "an outline in the highlight colour round the cube";
  EXPECT_TRUE(engine::gl::test::PixelNear(r, 3, 3, {0, 0, 0})) << "far from the cube";

  OutlineManager::RemoveSelectionHighlight(target, device);
  engine::Player::Run(1);
  r = Screenshot();
  EXPECT_TRUE(engine::gl::test::PixelNear(r, kX, kAbove, {0, 0, 0})) << "gone with the selection";
}

TEST_F(HighlightCameraDrawTest, TheOutlineTakesTheCamerasHighlightColour) {
  settings->highlightColor = Color(0, 0, 1, 1);
  OutlineManager::AddSelectionHighlight(target, device);
  engine::Player::Run(1);
  const Raster r = Screenshot();
  const uint8_t* p = r.at(kX, kAbove);
  EXPECT_GT(p[2], 60);
  EXPECT_LT(p[0], 20);
}

// A dark wall before the cube's left half: the hidden half is filled in the obscured
// geometry colour and outlined faintly in the obscured outline colour, the shown half keeps
// its own look and the full outline.
TEST_F(HighlightCameraDrawTest, WhatAWallHidesIsDrawnInTheObscuredColours) {
  engine::SceneObject* wall =
      MakeQuad(Vector3(-1.0f, 0, 2), Unlit(Color(0.2f, 0.2f, 0.2f, 1)), "Wall");
  wall->transform()->localScale(Vector3(2, 2, 1));
  OutlineManager::AddSelectionHighlight(target, device);
  engine::Player::Run(1);
  const Raster r = Screenshot();
  struct Case {
    const char* what;
    int x, y;
    int r0, r1, g0, g1, b0, b1;  // channel ranges
  };
  const Case cases[] = {
      {"hidden geometry: (1, 0.74, 0.36)", 72, kY, 245, 255, 180, 198, 82, 102},
      {"shown geometry: the cube's grey", 88, kY, 124, 132, 124, 132, 124, 132},
      {"outline of the shown half: the full highlight", 88, kAbove, 100, 255, 55, 170, 0, 40},
      {"outline of the hidden half: faint over the wall", 72, kAbove, 62, 110, 52, 85, 35, 55},
      {"the wall away from the cube", 20, kY, 48, 54, 48, 54, 48, 54},
  };
  for (const Case& c : cases) {
    const uint8_t* p = r.at(c.x, c.y);
    EXPECT_TRUE(p[0] >= c.r0 && p[0] <= c.r1 && p[1] >= c.g0 && p[1] <= c.g1 && p[2] >= c.b0 &&
                p[2] <= c.b1)
        << c.what << ": " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
  }
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
