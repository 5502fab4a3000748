// The tour panel drawn on the canvas shows its model and acts through the controller.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/math/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Find.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "guides/tours/InteractionHelperSlideDrawing.h"
#include "tests/guides/tours/TourFixture.h"
#include "ui/dialogs/DialogSimpleList.h"

namespace Quorvanta::test {
namespace {

// Draws the real panel on a canvas and lets the controller drive it through the fixture's view
// model. Tour "a" has two steps, the first without a picture and the second with one, so both
// panel heights and both ends of the button row can be seen.
class InteractionHelperSlideDrawingTest : public TourFixture {
 protected:
  void SetUp() override {
    TourFixture::SetUp();
    // Each frame now lasts 0.05 s whatever the machine does, so a number of frames is an amount of
    // time: 6 frames are 0.3 s.
    engine::Time::UseVirtualClock(0.05);
    auto* root = engine::UIFactory::CreateUIObject("UI Root");
    root->AddComponent<engine::Canvas>();
    panel = root->AddComponent<Tours::InteractionHelperSlideDrawing>();
    // The model and the sprite lookup are both set before Build, so the panel has them from the
    // moment it is built.
    panel->model = &view;
    picture = engine::Sprite::Create(engine::Texture2D::Create(60, 30), engine::Rect(0, 0, 60, 30),
                                     engine::Vector2());
    panel->sprite = [this](const std::string& url) {
      return url == "http://pic" ? picture : nullptr;
    };
    panel->Build(root->transform());
    Tours::InteractionHelperProcedure tour("Guide bar");
    tour.steps.push_back(std::make_shared<Tours::InteractionHelperSlideStep>("first", ""));
    tour.steps.push_back(
        std::make_shared<Tours::InteractionHelperSlideStep>("second", "http://pic"));
    // The tour goes in as written text, so what the panel shows has also passed through the
    // format. The record is added before the controller starts, and so belongs to the list it
    // starts with.
    AddRecord("a", Tours::InteractionHelperFormat::Write(tour));
    StartController();
    // A fixed height of 50 keeps fonts out of the expected panel sizes.
    view.preferredTextHeight = [](const std::string&) { return 50.0f; };
    // Replies at once, with the same 60 x 30 as the picture made above, so the panel's height can
    // be worked out without waiting for a download.
    view.fetchSprite = [](const std::string&, auto onSprite, auto) { onSprite(60, 30); };
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine::Player::Frame();
  }
  // Looks at the button's own active flag, not at its parents, and counts a missing button as off.
  static bool On(const engine::Ref<engine::Button>& b) {
    return b && b->sceneObject()->activeSelf();
  }
  Tours::InteractionHelperSlideDrawing* panel = nullptr;
  engine::Sprite* picture = nullptr;
};

TEST_F(InteractionHelperSlideDrawingTest, ThePanelShowsTheStepAndItsButtonsWalkTheTour) {
  EXPECT_FLOAT_EQ(panel->canvasGroup->alpha(), 0.0f) << "hidden when made";
  Controller::StartInteractionHelperProcedure("a");
  Frames(6);
  EXPECT_FLOAT_EQ(panel->canvasGroup->alpha(), 1.0f);
  EXPECT_EQ(panel->title->text(), "Guide bar");
  EXPECT_EQ(panel->text->text(), "first");
  EXPECT_FALSE(On(panel->previousStepButton));
  EXPECT_TRUE(On(panel->nextStepButton));
  EXPECT_FALSE(On(panel->finalStepButton));
  // The bar counts the step being shown, so the first of two steps fills 1 / 2 of it. The saved
  // progress differs: it counts the steps before the current one.
  EXPECT_NEAR(panel->progressBar->transform()->localScale().x, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(panel->panel->sizeDelta().y, 40 + 50 + 10) << "no picture: header, text, 10";
  EXPECT_EQ(panel->panel->anchoredPosition(), engine::Vector2(-5.0f, -5.0f));
  EXPECT_FALSE(On(panel->headerEditorDropdown)) << "the editor menus are for edit mode";

  panel->nextStepButton->onClick.Invoke();
  // At 0.05 s each, 12 frames are 0.6 s, which leaves time for the picture to fade in.
  Frames(12);
  EXPECT_EQ(Index(), 1);
  EXPECT_EQ(panel->text->text(), "second");
  EXPECT_TRUE(On(panel->previousStepButton));
  EXPECT_TRUE(On(panel->finalStepButton));
  EXPECT_EQ(panel->image->sprite(), picture);
  EXPECT_NEAR(panel->image->color().a, 1.0f, 1e-3f) << "the picture faded in";
  // 60 x 30 at the image width of 300: 150 high.
  EXPECT_FLOAT_EQ(panel->panel->sizeDelta().y, 150 + 40 + 50 + 10);

  panel->finalStepButton->onClick.Invoke();
  // One frame is enough: the panel goes to alpha 0 without fading out. Alpha says nothing about
  // input, so interactable is checked on its own.
  Frames(1);
  EXPECT_FALSE(Controller::currentProcedure());
  EXPECT_FLOAT_EQ(panel->canvasGroup->alpha(), 0.0f);
  EXPECT_FALSE(panel->canvasGroup->interactable());
}

// The shown panel keeps its alpha from frame to frame: a hovered button's tint fades in
// over the button's fade time, not over again in every frame.
TEST_F(InteractionHelperSlideDrawingTest, AHoveredButtonOnTheShownPanelFadesToItsTintOnce) {
  Controller::StartInteractionHelperProcedure("a");
  Frames(6);
  ASSERT_TRUE(On(panel->nextStepButton));
  engine::Button& next = *panel->nextStepButton;
  const engine::ColorBlock colors = next.colors();
  // With equal colours the tint would match its goal before any fade, and the test could not fail.
  ASSERT_NE(colors.highlightedColor, colors.normalColor);
  engine::PointerEventData enter;
  // Sends the event straight to the button's object, so neither a pointer position nor a hit test
  // is involved.
  engine::ExecuteEvents::Execute(next.sceneObject(), enter,
                                 engine::ExecuteEvents::pointerEnterHandler);
  // Frames of 0.05 s: the fade of 0.1 s is over after the third.
  Frames(3);
  // Read from the canvas renderer, where the fade puts the tint. A fade of 0.1 s begun afresh in
  // each 0.05 s frame would still be short of the goal here.
  const engine::Color tint = next.targetGraphic()->canvasRenderer().GetColor();
  const engine::Color goal = colors.highlightedColor * colors.colorMultiplier;
  EXPECT_NEAR(tint.r, goal.r, 1e-4f);
  EXPECT_NEAR(tint.g, goal.g, 1e-4f);
  EXPECT_NEAR(tint.b, goal.b, 1e-4f);
}

TEST_F(InteractionHelperSlideDrawingTest, InEditModeTheMenusOpenTheTourAndStepOptions) {
  // Set before the tour starts and put back at the end, because the flag belongs to the static
  // controller and not to this test.
  Controller::adminEditMode() = true;
  Controller::StartInteractionHelperProcedure("a");
  Frames(2);
  ASSERT_TRUE(On(panel->headerEditorDropdown));
  ASSERT_TRUE(On(panel->stepEditorDropdown));
  // Picks the list with the highest instance ID, that is the newest, and looks among inactive
  // objects too. The second menu's list is therefore found even if the first one is still in the
  // scene.
  auto lastList = [] {
    UI::DialogSimpleList* last = nullptr;
    for (auto* list : engine::FindObjectsOfType<UI::DialogSimpleList>(true))
      if (!last || list->GetInstanceID() > last->GetInstanceID()) last = list;
    return last;
  };
  panel->headerEditorDropdown->onClick.Invoke();
  ASSERT_NE(lastList(), nullptr);
  // The first option tells the two menus apart: the header's begins with the title, the step's
  // with the text.
  EXPECT_EQ(lastList()->optionDataList->options.front()->text, "Edit Title");
  panel->stepEditorDropdown->onClick.Invoke();
  EXPECT_EQ(lastList()->optionDataList->options.front()->text, "Edit Text");
  Controller::adminEditMode() = false;
}

}  // namespace
}  // namespace Quorvanta::test
