// The guide window view: the learner's column of walked cards, the footer, the answer
// controls a card offers, and answering through the window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "guides/ProcedureGuideCardElementData.h"
#include "guides/ProcedureGuideWindowData.h"
#include "guides/procedure/ProcedureGuideModel.h"
#include "guides/procedure/ProcedureGuideWindowView.h"
#include "platform/LearningResource.h"
#include "resource_ui/UIRootLoader.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/guides/GuideTestFixture.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::GuideCardViewState;
using UI::ResourceUI::ProcedureGuideCardElementData;
using UI::ResourceUI::ProcedureGuideModel;
using UI::ResourceUI::ProcedureGuideWindowData;
using UI::ResourceUI::ProcedureGuideWindowView;
using UI::ResourceUI::UIData;

// SetUp makes the window but adds no cards, so a test builds its own tree under it. The view is
// separate from the window data: after the cards are in place it is still not visible, and a test
// that answers through it has to call Open first.
class GuideWindowViewTest : public ProcedureGuideFixture {
 protected:
  void SetUp() override {
    ProcedureGuideFixture::SetUp();
    OpenWindow("training", "Troubleshooting guide");
  }
  // The label with a question mark becomes the card's question, so a test can tell from the drawn
  // text which of the two is shown. The answer is the choice on the parent that leads to this
  // card; a card directly under the window passes an empty one.
  Card Add(const std::shared_ptr<UIData>& parent, const std::string& label,
           const std::string& answer) {
    return AddCard(parent, label, label + "?", answer);
  }
  // A correct path of four cards a, b, c, d (the target); a and b each offer a wrong
  // choice beside the right one.
  void BuildPathOfFour() {
    a = Add(window, "Power", "");
    b = Add(a, "Thermostat", "Power on");
    Add(a, "Breaker", "Power off");
    c = Add(b, "Igniter", "Calls for heat");
    Add(b, "Wiring", "No call");
    d = Add(c, "Done", "Glows");
    // The pair of ids makes d the target, and with it a, b, c, d the correct path. It is put in
    // place before Initialize so that it is there when the guide starts.
    loader->answers.push_back({window->id, d->id});
    window->Initialize();
  }
  UI::ResourceUI::GuideModel& model() { return ProcedureGuideModel::Get(); }

  Card a, b, c, d;
};

TEST_F(GuideWindowViewTest, TheColumnAndFooterFollowTheWalk) {
  BuildPathOfFour();
  ProcedureGuideWindowView& view = ProcedureGuideWindowView::Get();
  view.Open();
  // A true result means that the choice was taken, not that it was right: "No call" below also
  // returns true, while the current card stays b.
  ASSERT_TRUE(view.Choose(model(), "Power on"));
  engine::Player::Run(1);
  ASSERT_EQ(model().currentCard(), b);
  ASSERT_TRUE(view.Choose(model(), "No call")) << "a wrong answer";
  engine::Player::Run(1);
  ASSERT_EQ(model().currentCard(), b) << "a wrong answer stays";

  const auto footer = ProcedureGuideWindowView::Footer(model());
  // The three counts add up to the four cards of the path: a is correct, b is incorrect although
  // it is still the current card, c and d are unanswered. Breaker and Wiring hang on wrong choices
  // and are not counted.
  EXPECT_EQ(footer.correct, 1);
  EXPECT_EQ(footer.incorrect, 1);
  EXPECT_EQ(footer.unanswered, 2);

  const auto column = ProcedureGuideWindowView::Layout(model());
  // Six cards exist, but the two behind wrong choices have no place in the column.
  ASSERT_EQ(column.size(), 4u);
  struct Expected {
    Card card;
    GuideCardViewState state;
    std::string label;
    float alpha;
  };
  // An answered card shows its bare label, dimmed; the current one shows its question at full
  // strength. Pending cards are in the list too, in path order, but with alpha 0.
  const std::vector<Expected> expected = {
      {a, GuideCardViewState::Answered, "Power", 0.6f},
      {b, GuideCardViewState::Current, "Thermostat?", 1.0f},
      {c, GuideCardViewState::Pending, "Igniter", 0.0f},
      {d, GuideCardViewState::Pending, "Done", 0.0f},
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(column[i].card, expected[i].card);
    EXPECT_EQ(column[i].state, expected[i].state);
    EXPECT_EQ(column[i].label, expected[i].label);
    EXPECT_FLOAT_EQ(column[i].alpha, expected[i].alpha);
    EXPECT_FLOAT_EQ(column[i].x, 0.0f) << "one centred column";
  }
  // Shown cards are 280 wide, the first 5 below the top, each 5 below the previous one;
  // the current card is taller than a collapsed one (it carries the answer strip).
  EXPECT_FLOAT_EQ(column[0].y, -5.0f);
  EXPECT_FLOAT_EQ(column[0].width, 280.0f);
  EXPECT_FLOAT_EQ(column[1].width, 280.0f);
  // The y values grow downwards in the negative, so the next card starts at the previous y less
  // its height less 5. A first card 30 high would put the second at -5 - 30 - 5 = -40.
  EXPECT_FLOAT_EQ(column[1].y, column[0].y - column[0].height - 5.0f);
  EXPECT_GT(column[1].height, column[0].height + 40.0f);
  EXPECT_FLOAT_EQ(column[2].height, 0.0f) << "a card not reached takes no room";
}

// No choice gives a single Finish control, one or two choices give a button each, and three give a
// dropdown. Controls takes just the card, so the view need not be open here.
TEST_F(GuideWindowViewTest, ControlsFollowTheNumberOfChoices) {
  auto top = Add(window, "Top", "");
  struct Case {
    std::vector<std::string> answers;
    bool dropdown;
    std::vector<std::string> texts;
  };
  const std::vector<Case> cases = {
      {{}, false, {"Finish"}},
      {{"Yes"}, false, {"Yes"}},
      {{"Yes", "No"}, false, {"Yes", "No"}},
      {{"Low", "Normal", "High"}, true, {"Low", "Normal", "High"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.answers.size());
    // The same card serves each case, so the children of the case before must go. Otherwise "Yes"
    // from the second case would join "Yes" and "No" of the third, and three choices would turn
    // the buttons into a dropdown.
    top->childrenIDs.clear();
    for (const auto& answer : test.answers)
      Add(top, answer + " card", answer);
    const auto controls = ProcedureGuideWindowView::Controls(*top);
    EXPECT_EQ(controls.dropdown, test.dropdown);
    EXPECT_EQ(controls.texts, test.texts);
  }
}

TEST_F(GuideWindowViewTest, OnlyAnOpenWindowAnswersAndOnlyWithAShownChoice) {
  BuildPathOfFour();
  ProcedureGuideWindowView& view = ProcedureGuideWindowView::Get();
  EXPECT_FALSE(view.isVisible()) << "closed after the draw";
  EXPECT_FALSE(view.Choose(model(), "Power on")) << "closed";
  view.Open();
  EXPECT_FALSE(view.Choose(model(), "Gas on")) << "no such control";
  // A refused choice must leave no trace: the attempt still has no status at all, which is
  // different from a status of false.
  EXPECT_FALSE(a->GetCurrentAnswerAttempt().answerStatus.has_value());
  EXPECT_TRUE(view.Choose(model(), "Power off"));
  // An empty optional does not equal false, so this holds only if a wrong answer was really
  // recorded.
  EXPECT_EQ(a->GetCurrentAnswerAttempt().answerStatus, false);
  view.Close();
  EXPECT_FALSE(view.isVisible());
  ProcedureGuideWindowData::Reset();
  // The window is opened again so that the second Reset meets a visible one. Without this the last
  // check would pass merely because Close had hidden it.
  view.Open();
  ProcedureGuideWindowData::Reset();
  EXPECT_FALSE(view.isVisible()) << "a reset guide closes its window";
}

}  // namespace
}  // namespace Quorvanta::Tests
