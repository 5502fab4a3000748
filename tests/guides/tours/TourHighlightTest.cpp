/*
 * Checks the geometry, stencil values, tweens and life cycle of the tour highlight through the
 * controller's state alone, with no view drawing it. Most tests start the controller, pass a
 * target to HighlightUIElement and read the resulting layout or tweens from
 * Controller::highlight(). Since no view runs the fade here, a test ends it by calling
 * FinishHideFade after HideHighlight. The last test drives the highlight through a tour's steps
 * instead, by way of the scene's findUIElement.
 */
#include <gtest/gtest.h>

#include "engine/render/ImageCodec.h"
#include "engine/scene/Resources.h"
#include "tests/guides/tours/TourFixture.h"

namespace Quorvanta::test {
namespace {

using Tours::HighlightShape;

class TourHighlightTest : public TourFixture {};

// A circle goes around the target's corners, so its diameter is the diagonal: 100 x 60 gives
// sqrt(13600) = 116.62. The inner size is the square inside that circle, 116.62 / sqrt(2) = 82.46.
// A rectangle takes the target's own size.
TEST_F(TourHighlightTest, ShapeAndSizeFollowTheTarget) {
  struct Case {
    float w, h;
    HighlightShape shape;
    float outer;  // circle: diameter; rectangle: the smaller side
    float innerW, innerH;
  };
  // Two things lead to a rectangle: a long side more than twice the short one, as in 100 x 40, or
  // a large target, as in 600 x 400, whose aspect is only 1.5. The 300 x 300 row is still a
  // circle, and an aspect of exactly 2 is too.
  const std::vector<Case> cases = {
      {100, 60, HighlightShape::Circle, 116.62f, 82.46f, 82.46f},
      {300, 300, HighlightShape::Circle, 424.26f, 300, 300},
      {100, 40, HighlightShape::Rectangle, 40, 100, 40},
      {600, 400, HighlightShape::Rectangle, 400, 600, 400},
      {100, 50, HighlightShape::Circle, 111.80f, 79.06f, 79.06f},  // aspect exactly 2
      {40, 100, HighlightShape::Rectangle, 40, 40, 100},           // tall: aspect 2.5
  };
  StartController();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    Controller::HighlightUIElement(Target(c.w, c.h, 500, 400));
    const auto& layout = Controller::highlight().layout;
    EXPECT_EQ(layout.shape, c.shape);
    EXPECT_NEAR(layout.circleSize.x, c.outer, 0.01);
    EXPECT_NEAR(layout.innerSize.x, c.innerW, 0.01);
    EXPECT_NEAR(layout.innerSize.y, c.innerH, 0.01);
    EXPECT_FLOAT_EQ(layout.position.x, 500);
    EXPECT_FLOAT_EQ(layout.position.y, 400);
    // The offset from the highlight's centre to the root's centre: 960 - 500 = 460 and 540 - 400 =
    // 140. It changes with the position, so the shade stays centred on the root wherever the
    // cut-out goes.
    EXPECT_FLOAT_EQ(layout.shadePosition.x, 1920 / 2 - 500);
    EXPECT_FLOAT_EQ(layout.shadePosition.y, 1080 / 2 - 400);
  }
}

TEST_F(TourHighlightTest, TargetWithoutAreaLeavesTheHighlightAsItWas) {
  StartController();
  Controller::HighlightUIElement(Target(100, 60, 300, 200));
  // Taken as a copy; a reference into the highlight would follow the later calls and the
  // comparison would prove nothing.
  const auto before = Controller::highlight().layout;
  // One side of zero is enough for a target to be ignored, so each side is tried by itself.
  Controller::HighlightUIElement(Target(0, 60, 900, 900));
  Controller::HighlightUIElement(Target(100, 0, 900, 900));
  EXPECT_FLOAT_EQ(Controller::highlight().layout.position.x, before.position.x);
  EXPECT_FLOAT_EQ(Controller::highlight().layout.circleSize.x, before.circleSize.x);
  EXPECT_TRUE(Controller::highlight().active);
}

TEST_F(TourHighlightTest, InVrTheCentreIsMeasuredAlongTheRootPanel) {
  StartController();
  Controller::isVR() = true;
  // A root panel 2 m by 1 m in the world standing at x = 10, showing 1000 x 500 units.
  Controller::scene().root = [] {
    Tours::HighlightRoot root;
    root.width = 1000;
    root.height = 500;
    root.corners = {engine::Vector3{10, 0, 0}, engine::Vector3{10, 1, 0}, engine::Vector3{12, 1, 0},
                    engine::Vector3{12, 0, 0}};
    return root;
  };
  Tours::HighlightTarget t;
  t.width = 100;
  t.height = 60;
  t.corners = {engine::Vector3{10.4f, 0.2f, 0}, engine::Vector3{10.4f, 0.3f, 0},
               engine::Vector3{10.6f, 0.3f, 0}, engine::Vector3{10.6f, 0.2f, 0}};
  Controller::HighlightUIElement(t);
  // The target's centre is at x = 10.5, which is 0.5 m along a panel 2 m wide, so 0.25 x 1000 =
  // 250. Upwards it is 0.25 m of 1 m, so 0.25 x 500 = 125.
  EXPECT_NEAR(Controller::highlight().layout.position.x, 250, 0.01);
  EXPECT_NEAR(Controller::highlight().layout.position.y, 125, 0.01);
  // A root of no size leaves the highlight where it was.
  Controller::scene().root = [] { return Tours::HighlightRoot{}; };
  Controller::HighlightUIElement(t);
  EXPECT_NEAR(Controller::highlight().layout.position.x, 250, 0.01);
}

// On the flat screen the canvas may be scaled: its world units are pixels, its own units the
// pixels divided by the scale. The cut-out's place is given in the root's units.
TEST_F(TourHighlightTest, OnAScaledCanvasTheCentreIsInTheRootsUnits) {
  StartController();
  Controller::scene().root = [] {
    Tours::HighlightRoot root;
    root.width = 1097.14f;  // 1920 pixels at a scale of 1.75
    root.height = 617.14f;
    root.corners = {engine::Vector3{0, 0, 0}, engine::Vector3{0, 1080, 0},
                    engine::Vector3{1920, 1080, 0}, engine::Vector3{1920, 0, 0}};
    return root;
  };
  // A 50 x 55 toggle in the top-left corner, 87.5 x 96.25 pixels on the screen.
  Tours::HighlightTarget t;
  t.width = 50;
  t.height = 55;
  t.corners = {engine::Vector3{0, 983.75f, 0}, engine::Vector3{0, 1080, 0},
               engine::Vector3{87.5f, 1080, 0}, engine::Vector3{87.5f, 983.75f, 0}};
  // The centre in pixels is (43.75, 1031.875). Divided by the scale of 1.75 it becomes (25,
  // 589.64), which is what the layout must hold; pixels passed on unscaled would put the cut-out
  // too far right and too high.
  Controller::HighlightUIElement(t);
  const auto& layout = Controller::highlight().layout;
  EXPECT_NEAR(layout.position.x, 25, 0.01);
  EXPECT_NEAR(layout.position.y, 589.64f, 0.01);
  EXPECT_NEAR(layout.shadePosition.x, 1097.14f / 2 - 25, 0.01);
}

TEST_F(TourHighlightTest, StencilValuesOfCutoutAndShade) {
  const auto cutout = Tours::CutoutStencil();
  EXPECT_EQ(cutout.comparison, "Always");
  EXPECT_EQ(cutout.reference, 1);
  EXPECT_EQ(cutout.operation, "Replace");
  EXPECT_EQ(cutout.readMask, 255);
  EXPECT_EQ(cutout.writeMask, 255);
  // The cut-out draws no colour and only marks the stencil. Alpha clipping discards its
  // transparent pixels, so the mark takes the shape of the image and not of its whole quad.
  EXPECT_EQ(cutout.colorWriteMask, 0);
  EXPECT_TRUE(cutout.alphaClip);
  const auto shade = Tours::ShadeStencil();
  // Both sides of the comparison go through the read mask first. The reference 2 & 1 is 0, so the
  // shade is drawn where the lowest stencil bit is 0 and left out where the cut-out wrote 1.
  EXPECT_EQ(shade.comparison, "Equal");
  EXPECT_EQ(shade.reference, 2);
  EXPECT_EQ(shade.operation, "Keep");
  EXPECT_EQ(shade.writeMask, 0);
  EXPECT_EQ(shade.readMask, 1);
  EXPECT_EQ(shade.colorWriteMask, 15);
  EXPECT_FALSE(shade.alphaClip);
  EXPECT_FLOAT_EQ(shade.a, 0.5f);
  EXPECT_FLOAT_EQ(shade.r, 0);
}

TEST_F(TourHighlightTest, FirstHighlightFadesInAndLaterOnesSlide) {
  using Tween = Controller::HighlightTween;
  StartController();
  Controller::HighlightUIElement(Target(100, 60));
  // The numbers are duration and delay in seconds. The fade starts at once while the circle waits
  // half a second before it grows. The comparison also fixes the order of the tweens.
  EXPECT_EQ(Controller::highlight().tweens,
            (std::vector<Tween>{{"circle size", 0.6f, 0.5f, "ease-out cubic"},
                                {"alpha", 0.5f, 0, "ease-out cubic"}}));
  // The highlight is already up, so its alpha is left alone and the changes run together without
  // delay.
  Controller::HighlightUIElement(Target(600, 400));
  const auto& moved = Controller::highlight().tweens;
  ASSERT_EQ(moved.size(), 4u);
  for (const auto& t : moved) {
    EXPECT_NE(t.value, "alpha");
    EXPECT_FLOAT_EQ(t.duration, 0.5f);
    EXPECT_FLOAT_EQ(t.delay, 0);
  }
  Controller::HideHighlight();
  // Until the fade has ended the highlight still counts as shown. Ending it here makes the next
  // target a first one again, with a fade-in and delayed growth.
  Controller::FinishHideFade();
  Controller::HighlightUIElement(Target(100, 40));  // a rectangle comes up
  EXPECT_EQ(Controller::highlight().tweens,
            (std::vector<Tween>{{"circle size", 0.3f, 0.5f, "ease-out cubic"},
                                {"rectangle size", 0.5f, 0.5f, "ease-out cubic"},
                                {"alpha", 0.5f, 0, "ease-out cubic"}}));
}

TEST_F(TourHighlightTest, CircleMaskIsAWhiteDiskOnClear) {
  auto bytes = engine::Resources::LoadBytes("CircleMask.png");
  ASSERT_TRUE(bytes);
  auto image = engine::ImageCodec::Decode(*bytes);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, image->height);
  const int mid = image->width / 2;
  EXPECT_EQ(image->at(mid, mid)[3], 255);
  EXPECT_EQ(image->at(mid, mid)[0], 255);
  EXPECT_EQ(image->at(0, 0)[3], 0);
  // The edge is one pixel soft.
  EXPECT_GT(image->at(mid, 0)[3], 0);
  // The top middle pixel lies on the rim of the disk, so it is partly covered, whereas the corner
  // at (0, 0) is fully clear.
  EXPECT_LT(image->at(mid, 0)[3], 255);
}

TEST_F(TourHighlightTest, StepsHighlightTheirObjectOrHideIt) {
  elements["Top Bar/Toggle"] = Target(100, 60);
  Tours::InteractionHelperProcedure tour("T");
  auto first = std::make_shared<Tours::InteractionHelperSlideStep>("a", "");
  first->UIElement("Top Bar/Toggle");
  auto second = std::make_shared<Tours::InteractionHelperSlideStep>("b", "");
  // This path is not in `elements`, so the lookup finds nothing and the step has to hide the
  // highlight of the step before it.
  second->UIElement("Top Bar/Missing");
  tour.steps = {first, second};
  AddRecord("a", Tours::InteractionHelperFormat::Write(tour));
  StartController();
  Controller::StartInteractionHelperProcedure("a");
  EXPECT_TRUE(Controller::highlight().active);
  EXPECT_FALSE(Controller::highlight().fadingOut);
  Controller::NextStep();
  EXPECT_TRUE(Controller::highlight().fadingOut);
  // A highlight asked during the fade keeps it up.
  Controller::PreviousStep();
  // Going back to the first step has cancelled the fade, so a late report of its end must not take
  // the highlight away.
  Controller::FinishHideFade();
  EXPECT_TRUE(Controller::highlight().active);
  Controller::CompleteHelperProcedure();
  Controller::FinishHideFade();
  EXPECT_FALSE(Controller::highlight().active);
  // These are the controller's own records of tours that were run, not the fixture's `records` of
  // stored tours.
  ASSERT_EQ(Controller::records().size(), 1u);
  // Shown, missing object, shown again.
  const auto& seen = Controller::records()[0].highlights;
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[0] && !seen[1] && seen[2]);
}

}  // namespace
}  // namespace Quorvanta::test
