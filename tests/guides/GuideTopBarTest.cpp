// The guide's top bar: the current card's answer controls, their colours and their wait,
// and its add-on strip.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"
#include "guides/ProcedureGuideCardElementData.h"
#include "guides/ProcedureGuideTopBar.h"
#include "guides/ProcedureGuideWindowData.h"
#include "guides/procedure/ProcedureGuideModel.h"
#include "guides/tours/InteractionHelperController.h"
#include "platform/LearningResource.h"
#include "resource_ui/UIRootLoader.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/guides/GuideTestFixture.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::ProcedureGuideCardElementData;
using UI::ResourceUI::ProcedureGuideModel;
using UI::ResourceUI::ProcedureGuideTopBar;
using UI::ResourceUI::ProcedureGuideWindowData;
using UI::ResourceUI::UIData;

// Checks what the guide's top bar shows and accepts for the current card. Start adds a small guide
// to the loader, sets its answer key, initializes and draws the window, and returns the bar the
// draw left behind. The tests read the bar's texts, colours, sizes and positions directly, and
// move the guide on with Choose and frames run by the player. Tests with several cases call
// TearDown and SetUp themselves, so that each case draws its own bar.
class GuideTopBarTest : public ProcedureGuideFixture {
 protected:
  void SetUp() override {
    ProcedureGuideFixture::SetUp();
    // Emptied after the base set-up, so that a test counts just the tours its own guide requests;
    // leftovers would upset the expected 2.
    InteractionHelperController::queue().clear();
  }
  // A guide whose first card has `answers` choices, the right one at `right`.
  ProcedureGuideTopBar* Start(const std::string& mode, size_t answers, size_t right,
                              const std::string& answer = "Answer ") {
    OpenWindow(mode, "Guide");
    first = Add(window, "What is the fault?", "");
    for (size_t i = 0; i < answers; ++i) {
      Card child = Add(first, "Card " + std::to_string(i), answer + std::to_string(i));
      // `right` counts from 0 and must be below `answers`; otherwise no child is picked, and
      // target is null or a card of an earlier case.
      if (i == right) target = child;
    }
    // The key pairs the window's id with the target card's id. It replaces earlier entries and
    // must stand before Initialize, which starts the guide.
    loader->answers = {{window->id, target->id}};
    window->Initialize();
    window->Draw(canvas->transform(), true);
    return ProcedureGuideWindowData::topBar().get();
  }

  Card first, target;
};

TEST_F(GuideTopBarTest, TwoAnswersMarkTheRightOneOutsideChallengeMode) {
  struct Case {
    const char* mode;
    const char* first;
    const char* second;
  };
  // The right answer is at index 1, so training highlights the second button. In challenge mode
  // both buttons have the same colour, which gives nothing away.
  for (const Case& c : {Case{"training", "Primary 1", "Highlight 1"},
                        Case{"challenge", "Primary 1", "Primary 1"}}) {
    SCOPED_TRACE(c.mode);
    // The framework has already run SetUp once, so each case first ends the standing set-up. The
    // last one is left for the framework's TearDown, which keeps the calls in pairs.
    TearDown();
    SetUp();
    ProcedureGuideTopBar* bar = Start(c.mode, 2, 1);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->answerButton1Color, c.first);
    EXPECT_EQ(bar->answerButton2Color, c.second);
    EXPECT_EQ(bar->answerButton1()->text->text(), "Answer 0");
    EXPECT_EQ(bar->answerButton2()->text->text(), "Answer 1");
    EXPECT_FALSE(bar->answerDropdown()->sceneObject()->activeSelf());
    EXPECT_EQ(bar->questionText()->text(), "What is the fault?");
    EXPECT_EQ(bar->numberText()->text(), "1");
  }
}

TEST_F(GuideTopBarTest, FourAnswersUseTheDropdownHighlightedInTrainingOnly) {
  for (const std::string mode : {"training", "challenge"}) {
    SCOPED_TRACE(mode);
    TearDown();
    SetUp();
    ProcedureGuideTopBar* bar = Start(mode, 4, 2);
    EXPECT_TRUE(bar->answerDropdown()->sceneObject()->activeSelf());
    EXPECT_FALSE(bar->answerButton1()->sceneObject()->activeSelf());
    EXPECT_EQ(bar->dropdownAnswers,
              (std::vector<std::string>{"Answer 0", "Answer 1", "Answer 2", "Answer 3"}));
    // Options count from 0: the target is "Answer 2", so training highlights 2, and -1 means that
    // no option is marked.
    EXPECT_EQ(bar->highlightedOption, mode == "training" ? 2 : -1);
  }
}

TEST_F(GuideTopBarTest, ControlsWaitHalfASecondAfterEachCardAndAnEndCardOffersFinish) {
  ProcedureGuideTopBar* bar = Start("training", 2, 0);
  EXPECT_EQ(InteractionHelperController::queue().size(), 2u) << "both tours requested";
  EXPECT_FALSE(bar->buttonsLoaded);
  EXPECT_FALSE(bar->answerButton1()->interactable());
  // The wait is 30 frames at 60 a second. After 20 frames (0.33 s) it still runs and after 40
  // (0.67 s) it is over, so neither check sits on the boundary.
  engine::Player::Run(20);
  EXPECT_FALSE(bar->buttonsLoaded) << "a third of a second";
  engine::Player::Run(20);
  EXPECT_TRUE(bar->buttonsLoaded);
  EXPECT_TRUE(bar->answerButton1()->interactable());

  ASSERT_TRUE(bar->Choose("Answer 0"));
  // Choose takes the answer, but the guide moves on in the frame after it, and the wait begins
  // anew for the new card.
  engine::Player::Run(1);
  ASSERT_EQ(ProcedureGuideModel::Get().currentCard(), target);
  EXPECT_FALSE(bar->buttonsLoaded);
  EXPECT_EQ(bar->answerButton1()->text->text(), "Finish");
  EXPECT_EQ(bar->answerButton1Color, "Highlight 1");
  EXPECT_FALSE(bar->answerButton2()->sceneObject()->activeSelf());
  // Choose returns false during the wait, so a choice made too early is refused and the guide does
  // not end before the second call.
  EXPECT_FALSE(bar->Choose("Finish")) << "not usable yet";
  engine::Player::Run(40);
  EXPECT_TRUE(bar->Choose("Finish"));
  engine::Player::Run(1);
  EXPECT_TRUE(ProcedureGuideModel::Get().state().ended);
}

TEST_F(GuideTopBarTest, AssessmentModeDrawsNoBar) {
  EXPECT_EQ(Start("assessment", 2, 0), nullptr);
}

// Laid out, the bar's parts stand apart: the toggle on the left, the question, then the
// answer controls at the right end, each button at a place of its own and none over the
// question.
TEST_F(GuideTopBarTest, TheAnswerControlsStandApartBesideTheQuestion) {
  // Corners 0 and 2 are opposite ones, so the array reads least x, least y, greatest x, greatest
  // y. The overlap test depends on this order.
  const auto box = [](const engine::Component* part) {
    const auto corners =
        dynamic_cast<const engine::RectTransform*>(part->transform())->GetWorldCorners();
    return std::array<float, 4>{corners[0].x, corners[0].y, corners[2].x, corners[2].y};
  };
  // Strict comparisons let boxes share an edge: with x from 0 to 10 and from 10 to 20, 10 < 10 is
  // false and there is no overlap.
  const auto overlap = [](const std::array<float, 4>& a, const std::array<float, 4>& b) {
    return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
  };
  // Short answers, and answers long enough to widen the answer column past its least width.
  const std::string longAnswer = "Pressure switch stuck open ";
  for (const auto& [answers, answer] :
       {std::pair{size_t{1}, std::string("Answer ")}, std::pair{size_t{2}, std::string("Answer ")},
        std::pair{size_t{3}, std::string("Answer ")}, std::pair{size_t{2}, longAnswer}}) {
    SCOPED_TRACE(std::to_string(answers) + " x " + answer);
    TearDown();
    SetUp();
    ProcedureGuideTopBar* bar = Start("training", answers, 0, answer);
    ASSERT_NE(bar, nullptr);
    bar->SetLayoutHorizontal();
    const auto question = box(bar->questionText());
    const auto toggle = box(bar->toggleButton());
    EXPECT_FALSE(overlap(question, toggle));
    std::vector<engine::Component*> controls;
    if (answers == 3) {
      controls = {bar->answerDropdown()};
    } else {
      controls = {bar->answerButton1()};
      if (answers == 2) controls.push_back(bar->answerButton2());
    }
    for (engine::Component* control : controls) {
      const auto place = box(control);
      EXPECT_GT(place[2] - place[0], 0.0f);
      EXPECT_FALSE(overlap(place, question));
      EXPECT_FALSE(overlap(place, toggle));
      // The overlap check alone would pass a control above or below the question. This one asks
      // that it start at the question's right edge or beyond, with one unit of slack.
      EXPECT_GT(place[0], question[2] - 1.0f);
    }
    if (answers == 2) {
      EXPECT_FALSE(overlap(box(controls[0]), box(controls[1])));
      EXPECT_LT(controls[0]->transform()->position().x, controls[1]->transform()->position().x);
    }
  }
}

// The strip holds one 50-unit button per add-on of the current card: a row at the bar's right
// end on the flat screen, where the text ends; a column in VR, which the bar is as high as.
TEST_F(GuideTopBarTest, TheAddOnStripHoldsTheCardsAddOnsAndTheTextEndsBesideIt) {
  struct Case {
    bool vr;
    bool moreInfo;
    bool link;
    std::vector<std::string> shown;
    float textRight, stripWidth, stripHeight, minHeight;
  };
  // Two add-ons of 50 units make a flat strip 100 wide, and the text ends at -100; with none the
  // text still keeps a gap of 8. In VR the same two stand in a column 50 wide and 100 high, and
  // the least height is 200 plus 5.
  const Case cases[] = {
      {false, true, true, {"More Info", "External Link"}, -100, 100, 0, 55},
      {false, false, true, {"External Link"}, -50, 50, 0, 55},
      {false, false, false, {}, -8, 0, 0, 55},
      {true, true, true, {"More Info", "External Link"}, -100, 50, 100, 205},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.vr ? "vr" : "flat") + (c.moreInfo ? " info" : "") +
                 (c.link ? " link" : ""));
    TearDown();
    SetUp();
    engine::Application::isVR(c.vr);
    ProcedureGuideTopBar* bar = Start("training", 1, 0);
    ASSERT_NE(bar, nullptr);
    if (c.moreInfo) first->moreInfo("The inducer starts first.");
    if (c.link) first->externalLink("https://docs.example.test/inducer");
    // The card got its add-ons after the draw, so the bar has to read the card again.
    bar->UpdateCurrentCard();
    std::vector<std::string> shown;
    for (engine::Button* button : bar->AddOnButtons()) {
      if (button->sceneObject()->activeSelf()) shown.push_back(button->sceneObject()->name());
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_FLOAT_EQ(bar->textContainer()->offsetMax().x, c.textRight);
    EXPECT_FLOAT_EQ(bar->addOnContainer()->sizeDelta().x, c.stripWidth);
    if (c.vr) {
      EXPECT_FLOAT_EQ(bar->addOnContainer()->sizeDelta().y, c.stripHeight);
    }
    EXPECT_FLOAT_EQ(bar->minHeight(), c.minHeight);
    // The next card has no add-ons: the strip empties.
    engine::Player::Run(40);
    ASSERT_TRUE(bar->Choose("Answer 0"));
    engine::Player::Run(1);
    for (engine::Button* button : bar->AddOnButtons())
      EXPECT_FALSE(button->sceneObject()->activeSelf()) << button->sceneObject()->name();
    // The setting belongs to the whole application, so it is put back for tests that do not set
    // it.
    engine::Application::isVR(false);
  }
}

// In VR the bar is as high as its question's lines plus the answer row under them, when that
// is more than the strip or the 200 it always has; the bar's rectangle takes that height.
TEST_F(GuideTopBarTest, InVRALongQuestionMakesTheBarHigher) {
  engine::Application::isVR(true);
  ProcedureGuideTopBar* bar = Start("training", 2, 0);
  ASSERT_NE(bar, nullptr);
  std::string question;
  for (int i = 0; i < 12; ++i)
    question += "Check the inducer motor's wiring at the control board, terminal " +
                std::to_string(i) + ". ";
  first->question(question);
  bar->UpdateCurrentCard();
  engine::Player::Run(2);
  const float lines = bar->questionText()->preferredHeight();
  EXPECT_GT(lines + 60.0f, 200.0f) << "the question is long enough to matter";
  // The answer row adds 60 under the lines, and the least height is 5 more than the rectangle's:
  // with lines of 150 the rectangle would be 210 high and minHeight 215.
  EXPECT_FLOAT_EQ(bar->minHeight(), lines + 65.0f);
  EXPECT_FLOAT_EQ(bar->rectTransform()->sizeDelta().y, lines + 60.0f);
  // A short question leaves the bar at its least height.
  first->question("Does it run?");
  bar->UpdateCurrentCard();
  engine::Player::Run(2);
  // The floor of 200 plus the same 5; the height falls again instead of keeping the long
  // question's value.
  EXPECT_FLOAT_EQ(bar->minHeight(), 205.0f);
  engine::Application::isVR(false);
}

}  // namespace
}  // namespace Quorvanta::Tests
