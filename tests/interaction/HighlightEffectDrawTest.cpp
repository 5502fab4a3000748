#include <gtest/gtest.h>

#include "engine/runtime/Player.h"
#include "interaction/HighlightEffect.h"
#include "tests/engine/render/gl/GlScene.h"
#include "tests/support/CaseName.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

using engine::Color;
using engine::Raster;
using engine::Vector3;

// Two grey cubes on black, left and right, seen by a camera that carries a highlight effect.
class HighlightEffectDrawTest : public engine::gl::test::GlSceneTest {
 protected:
  void SetUp() override {
    GlSceneTest::SetUp();
    camera = MakeCamera(Color(0, 0, 0, 1));
    left = MakeCube(Vector3(-1.2f, 0, 4), Unlit(Color(0.5f, 0.5f, 0.5f, 1)), "Left");
    right = MakeCube(Vector3(1.2f, 0, 4), Unlit(Color(0.5f, 0.5f, 0.5f, 1)), "Right");
  }
  // Adds the effect with its settings before it wakes.
  template <typename Effect>
  Effect* AddEffect(FillType fill) {
    camera->sceneObject()->SetActive(false);
    auto* fx = camera->sceneObject()->AddComponent<Effect>();
    fx->m_fillType = fill;
    fx->m_occludersTag = "";
    camera->sceneObject()->SetActive(true);
    return fx;
  }
  static engine::Renderer* RendererOf(engine::SceneObject* o) {
    return o->GetComponent<engine::Renderer>();
  }
  static bool Green(const Raster& r, int x, int y) {
    const uint8_t* p = r.at(x, y);
    return p[1] > 40 && p[1] > p[0] + 30;
  }
  static bool Red(const Raster& r, int x, int y) {
    const uint8_t* p = r.at(x, y);
    return p[0] > 40 && p[0] > p[1] + 30;
  }
  engine::Camera* camera = nullptr;
  engine::SceneObject* left = nullptr;
  engine::SceneObject* right = nullptr;
};

// The cubes' centres on the 160 x 120 screen, and points just outside their edges.
constexpr int kLeftX = 49, kRightX = 111, kY = 60;

TEST_F(HighlightEffectDrawTest,
       AnOutlineGlowsAroundTheFirstInTheCorrectColourAndTheRestInTheOther) {
  auto* fx = AddEffect<HighlightsFX>(FillType::Outline);
  fx->objectRenderers = {RendererOf(left), RendererOf(right)};
  engine::Player::Run(1);
  const Raster r = Screenshot();
  // Above and below each cube the glow shows in its colour.
  EXPECT_TRUE(Green(r, kLeftX, kY - 17));
  EXPECT_TRUE(Green(r, kLeftX, kY + 17));
  EXPECT_TRUE(Red(r, kRightX, kY - 17));
  EXPECT_TRUE(Red(r, kRightX, kY + 17));
  // The outline leaves the shapes themselves and the far background alone.
  EXPECT_TRUE(engine::gl::test::PixelNear(r, kLeftX, kY, {128, 128, 128}));
  EXPECT_TRUE(engine::gl::test::PixelNear(r, kRightX, kY, {128, 128, 128}));
  for (const auto& [x, y] : {std::pair{3, 3}, {80, 5}, {156, 116}, {80, 115}})
    EXPECT_TRUE(engine::gl::test::PixelNear(r, x, y, {0, 0, 0})) << x << ", " << y;
}

TEST_F(HighlightEffectDrawTest, OneRendererInTheChosenColourAndNoneWithATransparentOne) {
  auto* fx = AddEffect<HighlightsEffects>(FillType::Fill);
  fx->objectRenderer = RendererOf(right);
  fx->SetColor(2, true);  // the incorrect colour
  engine::Player::Run(1);
  Raster r = Screenshot();
  // A fill tints the shape itself; the other cube and the background stay as they were.
  EXPECT_TRUE(Red(r, kRightX, kY));
  EXPECT_TRUE(engine::gl::test::PixelNear(r, kLeftX, kY, {128, 128, 128}));
  EXPECT_TRUE(engine::gl::test::PixelNear(r, 3, 3, {0, 0, 0}));

  fx->SetColor(5, true);
  r = Screenshot();
  EXPECT_TRUE(engine::gl::test::PixelNear(r, kRightX, kY, {128, 128, 128}));
}

struct SortingCase {
  const char* name;
  SortingType sorting;
  bool behindWall;  // highlight the left cube, behind the wall, or the right one
  bool tinted;
};

class HighlightSortingTest : public HighlightEffectDrawTest,
                             public ::testing::WithParamInterface<SortingCase> {};

// A dark wall stands before the left cube. Overlay tints a shape over whatever covers it;
// DepthFilter only what the camera sees of it.
TEST_P(HighlightSortingTest, AWallHidesTheTintOnlyWhenFilteredByDepth) {
  engine::SceneObject* wall =
      MakeQuad(Vector3(-0.6f, 0, 2), Unlit(Color(0.2f, 0.2f, 0.2f, 1)), "Wall");
  wall->transform()->localScale(Vector3(1.5f, 1.5f, 1));
  auto* fx = AddEffect<HighlightsEffects>(FillType::Fill);
  fx->m_selectionType = HighlightType::Solid;
  fx->m_sortingType = GetParam().sorting;
  fx->objectRenderer = RendererOf(GetParam().behindWall ? left : right);
  fx->SetColor(1, true);  // the correct colour, green
  engine::Player::Run(1);
  const Raster r = Screenshot();
  const int x = GetParam().behindWall ? kLeftX : kRightX;
  const std::array<int, 3> plain =
      GetParam().behindWall ? std::array<int, 3>{51, 51, 51} : std::array<int, 3>{128, 128, 128};
  if (GetParam().tinted) {
    EXPECT_TRUE(Green(r, x, kY));
  } else {
    EXPECT_TRUE(engine::gl::test::PixelNear(r, x, kY, plain));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sorting, HighlightSortingTest,
    ::testing::Values(SortingCase{"OverlayBehindAWall", SortingType::Overlay, true, true},
                      SortingCase{"DepthFilterBehindAWall", SortingType::DepthFilter, true, false},
                      SortingCase{"DepthFilterInSight", SortingType::DepthFilter, false, true}),
    qv::test::CaseName{});

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
