/*
 * Checks how canvases get their size, scale and drawing order, and how canvas groups combine. The
 * fixture's screen is 1920 x 1080, and the expected rectangles and scale factors are worked out
 * from that size. Each test builds a small tree of canvases and rects, changes one setting or runs
 * a table of cases, and reads the resulting layout or state back. Most changes are visible at
 * once; a new screen resolution is read after a player frame.
 */
#include <vector>

#include "engine/render/Camera.h"
#include "engine/runtime/Player.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "tests/engine/ui/UITest.h"

namespace engine::testing {
namespace {

using CanvasTest = UITest;

TEST_F(CanvasTest, ScreenCanvasRootIsTheScreenOverTheScaleFactor) {
  Canvas* canvas = MakeCanvas();
  auto* rt = canvas->rectTransform();
  EXPECT_TRUE(Near(rt->rect(), {-960, -540, 1920, 1080}));
  EXPECT_TRUE(Near(rt->position(), {960, 540, 0}));
  // Doubling the factor halves the size in canvas units and doubles the scale, so the canvas still
  // covers the whole screen: 960 units * 2 = 1920 pixels.
  canvas->scaleFactor(2.0f);
  EXPECT_TRUE(Near(rt->rect(), {-480, -270, 960, 540}));
  EXPECT_TRUE(Near(rt->localScale(), {2, 2, 2}));
  // A child at the top-right corner sits at the screen's corner either way.
  RectTransform* corner =
      MakeRect("Corner", rt->transform(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10});
  EXPECT_TRUE(Near(corner->GetWorldCorners()[2], {1920, 1080, 0}));

  Screen::SetResolution(800, 600);
  Player::Frame();  // the canvas update follows the screen
  // The factor is still 2, so the 800 x 600 screen gives 400 x 300 units.
  EXPECT_TRUE(Near(rt->rect().size(), {400, 300}));
  EXPECT_TRUE(Near(corner->GetWorldCorners()[2], {800, 600, 0}));
}

TEST_F(CanvasTest, CameraCanvasFillsTheViewAtItsPlaneDistance) {
  SceneObject* eye = SceneObject::Create("Eye");
  auto* camera = eye->AddComponent<Camera>();
  camera->fieldOfView = 90.0f;  // the view is 2 x distance high
  eye->transform()->position({1, 2, 3});
  Canvas* canvas = MakeCanvas();
  canvas->planeDistance(10.0f);
  canvas->worldCamera(camera);
  canvas->renderMode(RenderMode::ScreenSpaceCamera);
  RectTransform* rt = canvas->rectTransform();
  EXPECT_TRUE(Near(rt->rect().size(), {1920, 1080}));
  // The camera looks along +z, so the plane lies 10 in front of it: 3 + 10 = 13.
  EXPECT_TRUE(Near(rt->position(), {1, 2, 13}, 1e-3f));
  const auto corners = rt->GetWorldCorners();
  // Corner 0 is the bottom left and corner 1 the top left. The view height at distance 10 is 2 *
  // 10 * tan(45°) = 20, while the rect keeps its size in screen pixels, so the canvas is scaled
  // down to fit.
  EXPECT_NEAR(corners[1].y - corners[0].y, 20.0f, 1e-3f);
  // Its corners are the screen's corners as the camera sees them.
  const Vector3 topRight = camera->WorldToScreenPoint(corners[2]);
  EXPECT_NEAR(topRight.x, 1920, 0.05f);
  EXPECT_NEAR(topRight.y, 1080, 0.05f);
  EXPECT_EQ(canvas->eventCamera(), camera);
  EXPECT_FALSE(canvas->isScreenOverlay());
}

TEST_F(CanvasTest, ScaleFactorRefusesZero) {
  Canvas* canvas = MakeCanvas();
  canvas->scaleFactor(0.0f);
  // The root's size is the screen divided by this factor, so zero is turned down with an error and
  // the earlier value stays.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "scale factor"));
}

struct ScalerCase {
  const char* label;
  CanvasScaler::ScaleMode mode;
  CanvasScaler::ScreenMatchMode match;
  // The weight between the two ratios: 0 follows the width, 1 the height.
  float matchWidthOrHeight;
  float expected;
};

TEST_F(CanvasTest, ScalerFactorsForA1920By1080Screen) {
  // Against the 800 x 600 reference the width ratio is 1920 / 800 = 2.4 and the height ratio 1080
  // / 600 = 1.8. Halfway is their geometric mean, sqrt(2.4 * 1.8) = 2.078, and not the average
  // 2.1. Expand takes the smaller ratio and Shrink the larger. A point is 1/72 inch, so 96 dpi
  // gives 96 / 72.
  const std::vector<ScalerCase> cases = {
      {"constant pixel size", CanvasScaler::ScaleMode::ConstantPixelSize, {}, 0, 1.5f},
      {"match width", CanvasScaler::ScaleMode::ScaleWithScreenSize,
       CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 2.4f},
      {"match height", CanvasScaler::ScaleMode::ScaleWithScreenSize,
       CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1, 1.8f},
      {"match halfway", CanvasScaler::ScaleMode::ScaleWithScreenSize,
       CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, 2.0784610f},
      {"expand", CanvasScaler::ScaleMode::ScaleWithScreenSize,
       CanvasScaler::ScreenMatchMode::Expand, 0, 1.8f},
      {"shrink", CanvasScaler::ScaleMode::ScaleWithScreenSize,
       CanvasScaler::ScreenMatchMode::Shrink, 0, 2.4f},
      {"physical points at 96 dpi",
       CanvasScaler::ScaleMode::ConstantPhysicalSize,
       {},
       0,
       96.0f / 72.0f},
  };
  for (const ScalerCase& c : cases) {
    SCOPED_TRACE(c.label);
    Canvas* canvas = MakeCanvas();
    SceneObject* o = canvas->sceneObject();
    // Inactive while the scaler is added and set up, so that enabling it applies the finished
    // settings and not its defaults.
    o->SetActive(false);
    auto* scaler = o->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = c.mode;
    scaler->scaleFactor = 1.5f;
    scaler->referenceResolution = {800, 600};
    scaler->screenMatchMode = c.match;
    scaler->matchWidthOrHeight = c.matchWidthOrHeight;
    o->SetActive(true);  // applied when enabled
    EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-5f);
    EXPECT_NEAR(canvas->rectTransform()->rect().width, 1920.0f / c.expected, 1e-3f);
  }
}

TEST_F(CanvasTest, NestedCanvasesInheritOrOverrideTheSortingOrder) {
  Canvas* root = MakeCanvas("Root");
  root->sortingOrder(5);
  RectTransform* a = MakeRect("A", root->transform());
  Canvas* nested = a->sceneObject()->AddComponent<Canvas>();
  nested->sortingOrder(40);
  EXPECT_FALSE(nested->isRootCanvas());
  EXPECT_EQ(nested->rootCanvas(), root);
  // The 40 set above is kept but not reported while the nested canvas follows its parent. It shows
  // up below without being set again, once sorting is overridden.
  EXPECT_EQ(nested->sortingOrder(), 5);  // draws within its parent
  EXPECT_EQ(nested->drawingRoot(), root);
  nested->overrideSorting(true);
  EXPECT_EQ(nested->sortingOrder(), 40);
  EXPECT_EQ(nested->drawingRoot(), nested);

  Canvas* other = MakeCanvas("Other");
  other->sortingOrder(10);
  // Sorted by ascending order: 5, 10, 40. The nested canvas is listed because it overrides its
  // sorting, and its renderOrder is its index in this list.
  const std::vector<Canvas*> order = Canvas::DrawingRoots();
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], root);
  EXPECT_EQ(order[1], other);
  EXPECT_EQ(order[2], nested);
  EXPECT_EQ(nested->renderOrder(), 2);
}

struct GroupCase {
  const char* label;
  bool outerInteractable, outerBlocks;
  float outerAlpha;
  bool innerIgnoresParents;
  // Holds alpha, interactable and blocksRaycasts, in that order.
  CanvasGroupState expected;
};

TEST_F(CanvasTest, CanvasGroupsCombineDownTheTree) {
  // Alphas multiply, 0.4 * 0.5 = 0.2, and each flag holds only if both groups allow it. A group
  // that ignores its parents cuts off what is above it, so the last case keeps its own 0.5 and
  // both flags.
  const std::vector<GroupCase> cases = {
      {"defaults", true, true, 1.0f, false, {0.5f, true, true}},
      {"outer not interactable", false, true, 0.4f, false, {0.2f, false, true}},
      {"outer blocks nothing", true, false, 1.0f, false, {0.5f, true, false}},
      {"inner ignores the outer", false, false, 0.4f, true, {0.5f, true, true}},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.label);
    Canvas* canvas = MakeCanvas();
    auto* outer = canvas->sceneObject()->AddComponent<CanvasGroup>();
    outer->interactable(c.outerInteractable);
    outer->blocksRaycasts(c.outerBlocks);
    outer->alpha(c.outerAlpha);
    RectTransform* middle = MakeRect("Middle", canvas->transform());
    auto* inner = middle->sceneObject()->AddComponent<CanvasGroup>();
    inner->alpha(0.5f);
    inner->ignoreParentGroups(c.innerIgnoresParents);
    RectTransform* leaf = MakeRect("Leaf", middle->transform());
    // The leaf has no group of its own, so its state comes entirely from its ancestors.
    const CanvasGroupState s = CanvasGroup::Resolve(leaf->transform());
    EXPECT_FLOAT_EQ(s.alpha, c.expected.alpha);
    EXPECT_EQ(s.interactable, c.expected.interactable);
    EXPECT_EQ(s.blocksRaycasts, c.expected.blocksRaycasts);
  }
}

TEST_F(CanvasTest, DisabledGroupsDoNotCount) {
  Canvas* canvas = MakeCanvas();
  auto* group = canvas->sceneObject()->AddComponent<CanvasGroup>();
  group->interactable(false);
  group->enabled(false);
  EXPECT_TRUE(CanvasGroup::Resolve(canvas->transform()).interactable);
}

}  // namespace
}  // namespace engine::testing
