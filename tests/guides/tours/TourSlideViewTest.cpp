#include <gtest/gtest.h>

#include "resource_ui/elements/ActionObjectPropertyData.h"
#include "tests/guides/tours/TourFixture.h"

namespace Quorvanta::test {
namespace {

using Tours::InteractionHelperSlideView;

class TourSlideViewTest : public TourFixture {
 protected:
  // With actionOnLast, steps must be at least 1, because back() on an empty list is undefined.
  void StartTour(int steps, bool actionOnLast = false) {
    Tours::InteractionHelperProcedure tour("Guide bar");
    for (int i = 0; i < steps; ++i) {
      // Only step 1 has an image address, so tests that need a picture move on once from step 0.
      auto step = std::make_shared<Tours::InteractionHelperSlideStep>("text " + std::to_string(i),
                                                                      i == 1 ? "http://pic" : "");
      tour.steps.push_back(step);
    }
    if (actionOnLast) {
      tour.steps.back()->actionObjectPropertyData(
          std::make_shared<UI::ResourceUI::ActionObjectPropertyData>("valve", "Open"));
    }
    AddRecord("a", Tours::InteractionHelperFormat::Write(tour));
    StartController(true);
    // A fixed text height makes the expected view height plain arithmetic.
    view.preferredTextHeight = [](const std::string&) { return 50.0f; };
    // Each request adds one entry to both lists, so the same index in sprites and errors belongs
    // to the same request.
    view.fetchSprite = [this](const std::string&, auto onSprite, auto onError) {
      sprites.push_back(onSprite);
      errors.push_back(onError);
    };
    Controller::StartInteractionHelperProcedure("a");
  }
  std::vector<std::function<void(float, float)>> sprites;
  std::vector<std::function<void(const std::string&)>> errors;
};

TEST_F(TourSlideViewTest, ProgressBarFollowsTheStep) {
  StartTour(4);
  std::vector<float> bars{view.progress};
  for (int i = 0; i < 3; ++i) {
    Controller::NextStep();
    bars.push_back(view.progress);
  }
  // The bar shows (index + 1) / count: the first of four steps gives 0.25, the last 1.0.
  EXPECT_EQ(bars, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  // Two steps back from index 3 is index 1, hence 2 / 4 and "text 1".
  Controller::PreviousStep();
  Controller::PreviousStep();
  EXPECT_FLOAT_EQ(view.progress, 0.5f);
  EXPECT_EQ(view.title, "Guide bar");
  EXPECT_EQ(view.text, "text 1");
}

TEST_F(TourSlideViewTest, ButtonsForLearnersAndAdministrators) {
  struct Case {
    const char* name;
    bool edit;
    bool actionOnLast;
    int step;
    bool previous, next, final, add;
  };
  // On the last step a learner gets the final button and an administrator the add button. An
  // action object on that step takes the final button away from the learner.
  const std::vector<Case> cases = {
      {"learner, first", false, false, 0, false, true, false, false},
      {"learner, last", false, false, 2, true, false, true, false},
      {"admin, last", true, false, 2, true, false, false, true},
      {"admin, middle", true, false, 1, true, true, false, false},
      {"learner, action step", false, true, 2, true, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // StartTour uses the record id "a" each time, so the previous tour and its record go first.
    Controller::Stop();
    records.clear();
    // Set before StartTour, so the tour is in this mode from its first step.
    Controller::adminEditMode() = c.edit;
    StartTour(3, c.actionOnLast);
    for (int i = 0; i < c.step; ++i)
      Controller::NextStep();
    EXPECT_EQ(view.previousStepButton, c.previous);
    EXPECT_EQ(view.nextStepButton, c.next);
    EXPECT_EQ(view.finalStepButton, c.final);
    EXPECT_EQ(view.addStepButton, c.add);
    EXPECT_EQ(view.editorMenusShown, c.edit);
    EXPECT_FLOAT_EQ(view.contentLeft, c.edit ? 30.0f : 0.0f);
    Controller::adminEditMode() = false;
  }
}

TEST_F(TourSlideViewTest, EditorMenusInEditMode) {
  Controller::adminEditMode() = true;
  StartTour(2);
  EXPECT_EQ(view.headerMenu,
            (std::vector<std::string>{"Edit Title", "Save", "Delete", "Set Supported Platforms",
                                      "Set Supported Modes", "Clone procedure"}));
  EXPECT_EQ(view.stepMenu,
            (std::vector<std::string>{"Edit Text", "Edit Image URL", "Set Teleport Location",
                                      "Set Tool", "Set External Link", "Set Action Object",
                                      "Set UI Element Path", "Delete"}));
  // "Clone procedure" continues with the clone.
  auto options = Controller::currentProcedure()->EditorOptions();
  // Relies on "Clone procedure" being the last header option, as in the list checked above.
  options.back().action();
  EXPECT_EQ(toasts.back(), "Procedure cloned! You are now editing the cloned procedure.");
  // The clone has no id yet, which tells it from the stored procedure "a".
  EXPECT_TRUE(Controller::currentProcedure()->id.empty());
  Controller::adminEditMode() = false;
  Controller::HideHelperProcedure();
  Controller::SkipProcedure();
  StartTour(2);
  EXPECT_TRUE(view.headerMenu.empty());
}

TEST_F(TourSlideViewTest, EncodedCharacters) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain text", "plain text"},
      {"x\\u0041y", "xAy"},
      {"caf\\u00e9!", "caf\xC3\xA9!"},
      {"\\u 41 z", "Az"},
      {"short \\u41", "short \\u41"},
      {"not hex \\u00zz", "not hex \\u00zz"},
      {"surrogate \\ud83d", "surrogate \\ud83d"},
      {"\\u0041\\u0042", "AB"},
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(InteractionHelperSlideView::EncodeText(in), out) << in;
  }
}

TEST_F(TourSlideViewTest, HeightAndPlace) {
  StartTour(3);
  // No picture: the header, the text and a margin.
  EXPECT_FLOAT_EQ(view.height, 40 + 50 + 10);
  EXPECT_EQ(view.anchor, (engine::Vector2{1, 1}));
  EXPECT_EQ(view.anchoredPosition, (engine::Vector2{-5, -5}));
  Controller::NextStep();  // the step with a picture
  ASSERT_EQ(sprites.size(), 1u);
  // 300 * 100 / 200 gives the 150 added to the height below.
  sprites[0](200, 100);  // half as high as wide, at the image's width of 300
  view.SetLayout();
  EXPECT_TRUE(view.stepHasImage);
  EXPECT_FLOAT_EQ(view.height, 150 + 40 + 50 + 10);
  Controller::isVR() = true;
  view.isDirty = true;
  view.SetLayout();
  // In VR the view moves from the top right to the bottom right corner, so the vertical inset
  // changes sign.
  EXPECT_EQ(view.anchor, (engine::Vector2{1, 0}));
  EXPECT_EQ(view.anchoredPosition, (engine::Vector2{-5, 5}));
  Controller::isVR() = false;
}

TEST_F(TourSlideViewTest, APictureForAStepNoLongerShownIsDropped) {
  StartTour(3);
  Controller::NextStep();
  ASSERT_EQ(sprites.size(), 1u);
  Controller::NextStep();
  // The request was made for step 1, but step 2 is now current; neither outcome may alter the
  // view.
  sprites[0](200, 100);
  errors[0]("gone");
  EXPECT_FALSE(view.stepHasImage);
  EXPECT_FALSE(view.errorOverlay);
}

TEST_F(TourSlideViewTest, AFailedPictureShowsTheErrorOverlay) {
  StartTour(3);
  Controller::NextStep();
  errors[0]("404");
  EXPECT_TRUE(view.errorOverlay);
  // A failed picture leaves the step usable: its text and the next button stay.
  EXPECT_EQ(view.text, "text 1");
  EXPECT_TRUE(view.nextStepButton);
}

}  // namespace
}  // namespace Quorvanta::test
