// The highlight drawn on the UI root follows the controller's highlight.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"
#include "guides/tours/TourHighlightView.h"
#include "tests/guides/tours/TourFixture.h"

namespace Quorvanta::test {
namespace {

// Draws the highlight with a real view on a canvas and steps the player frame by frame. The clock
// is virtual and each frame lasts 0.05 s, so the frame counts below translate directly into tween
// times.
class TourHighlightViewTest : public TourFixture {
 protected:
  void SetUp() override {
    TourFixture::SetUp();
    engine::Time::UseVirtualClock(0.05);
    // The UI root is a canvas; the highlight's own canvas nests in it.
    auto* root = engine::UIFactory::CreateUIObject("UI Root");
    root->AddComponent<engine::Canvas>();
    // The same size as the root that the fixture's scene reports, so layout units and canvas units
    // agree.
    static_cast<engine::RectTransform*>(root->transform())
        ->sizeDelta(engine::Vector2(1920.0f, 1080.0f));
    view = root->AddComponent<Tours::TourHighlightView>();
    view->Build(root->transform());
    StartController();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine::Player::Frame();
  }
  // Hides the slide view of the same name in TourFixture. The scene callbacks are written in the
  // base class and go on using that one.
  Tours::TourHighlightView* view = nullptr;
};

TEST_F(TourHighlightViewTest, TheCutOutGrowsOverTheTargetAndTheShadeFadesIn) {
  ASSERT_TRUE(view->circle && view->rectangle && view->shade);
  EXPECT_FALSE(view->circle->sceneObject()->activeSelf()) << "hidden until asked";
  Controller::HighlightUIElement(Target(100, 60, 500, 400));
  Frames(1);
  EXPECT_TRUE(view->circle->sceneObject()->activeSelf());
  EXPECT_EQ(view->circle->anchoredPosition(), engine::Vector2(500.0f, 400.0f));
  EXPECT_EQ(view->shade->sizeDelta(), engine::Vector2(1920.0f, 1080.0f));
  EXPECT_EQ(view->circle->sizeDelta(), engine::Vector2()) << "grows after half a second";
  // 26 frames make 1.3 s, past the 1.1 s at which the circle is done (0.5 s delay and 0.6 s
  // growth).
  Frames(25);
  EXPECT_NEAR(view->circle->sizeDelta().x, 116.62f, 0.01f);
  EXPECT_FLOAT_EQ(view->canvGrp->alpha(), 1.0f);

  // The stencil values are carried by the materials.
  const engine::Material* cut = view->circle->GetComponent<engine::Image>()->material();
  ASSERT_NE(cut, nullptr);
  // The numeric forms of the comparisons named by CutoutStencil and ShadeStencil: 8 stands for
  // Always here and 3 for Equal further down.
  EXPECT_EQ(cut->GetInt("_StencilComp"), 8);
  EXPECT_EQ(cut->GetInt("_Stencil"), 1);
  EXPECT_EQ(cut->GetInt("_ColorMask"), 0);
  const engine::Material* shade = view->shadeImg->material();
  ASSERT_NE(shade, nullptr);
  EXPECT_EQ(shade->GetInt("_StencilComp"), 3);
  EXPECT_EQ(shade->GetInt("_Stencil"), 2);
  EXPECT_EQ(shade->GetInt("_StencilReadMask"), 1);

  // A second target: everything slides there.
  Controller::HighlightUIElement(Target(600, 400, 900, 500));
  // 0.75 s, enough for the half-second slide of a highlight that is already up.
  Frames(15);
  EXPECT_NEAR(view->circle->anchoredPosition().x, 900.0f, 0.01f);
  EXPECT_NEAR(view->rectangle->sizeDelta().x, 600.0f, 0.01f) << "a rectangle for a large target";
}

TEST_F(TourHighlightViewTest, HidingFadesOutThenTakesTheObjectsAway) {
  Controller::HighlightUIElement(Target(100, 60));
  Frames(26);
  Controller::HideHighlight();
  // 0.15 s into the fade the objects must still be active, or the fade could not be seen. Ten more
  // frames bring it to 0.65 s.
  Frames(3);
  EXPECT_TRUE(view->circle->sceneObject()->activeSelf()) << "still fading";
  EXPECT_TRUE(Controller::highlight().active);
  Frames(10);
  EXPECT_FLOAT_EQ(view->canvGrp->alpha(), 0.0f);
  EXPECT_FALSE(view->circle->sceneObject()->activeSelf());
  // The test never calls FinishHideFade itself, so this holds only if the view reports back when
  // its fade is over.
  EXPECT_FALSE(Controller::highlight().active) << "the controller hears the fade's end";
}

}  // namespace
}  // namespace Quorvanta::test
