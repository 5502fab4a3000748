// The guide card view: its answer controls, the marks of the correct choice, expanding and
// collapsing, the edit-mode label, and the edit-mode selection frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/events/EventData.h"
#include "engine/ui/graphics/Image.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/elements/EditorCardSelectable.h"
#include "tests/guides/procedure/GuideViewFixture.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::EditorCardSelectable;
using Place = UI::ResourceUI::ProcedureGuideCardElementView::Place;

// Covers what a single card shows: its answer controls, colours, label and expansion, then the
// selectable frame used in edit mode. The card tests build a tree, start the guide and read the
// view's fields, clicking an answer and drawing again where progress matters. Loops over several
// cases reset the model, the view and the window's child list first, so no cards or progress carry
// over. The frame tests need no guide and work on bare scene objects.
class GuideCardViewTest : public GuideViewFixture {};

TEST_F(GuideCardViewTest, ControlsFollowTheNumberOfChoices) {
  struct Case {
    int children;
    bool dropdown;
    std::vector<Place> places;
  };
  for (const Case& c : std::vector<Case>{{0, false, {Place::Full}},
                                         {1, false, {Place::Full}},
                                         {2, false, {Place::LeftHalf, Place::RightHalf}},
                                         {3, true, {}}}) {
    model().Reset();
    view().Reset();
    window->childrenIDs.clear();
    Card top = Add(window, "Top " + std::to_string(c.children), "");
    for (int i = 0; i < c.children; ++i)
      Add(top, "Child", "Answer " + std::to_string(i));
    Start(nullptr);
    View* card = ViewOf(top);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->dropdown.shown, c.dropdown) << c.children;
    std::vector<Place> places;
    // Collects the places of the visible buttons from left to right. With three children both are
    // hidden, so the list stays empty and only the dropdown is left.
    for (const auto* button : {&card->button1, &card->button2}) {
      if (button->shown) places.push_back(button->place);
    }
    EXPECT_EQ(places, c.places) << c.children;
    if (c.children == 0) {
      EXPECT_EQ(card->button1.text, "Finish");
      // Answers are child indexes starting at 0, so -1 marks the finish button as leading to no
      // child.
      EXPECT_EQ(card->button1.answer, -1);
    }
    if (c.children == 2) {
      EXPECT_EQ(card->button2.text, "Answer 1");
    }
    if (c.children == 3) {
      EXPECT_EQ(card->dropdown.options,
                (std::vector<std::string>{"Answer 0", "Answer 1", "Answer 2"}));
    }
  }
}

TEST_F(GuideCardViewTest, AnOldAnswerListMovesOntoTheChildren) {
  Card top = Add(window, "Power", "");
  Card a = Add(top, "Breaker", "");
  Card b = Add(top, "Thermostat", "");
  // Three texts for two children: "a" and "b" go to the children by position, and "c" has no child
  // to go to.
  top->SetPropertyData(std::make_shared<UI::ResourceUI::StringListPropertyData>(
      "answers", std::vector<std::string>{"a", "b", "c"}));
  // The list is set before the guide starts, because the texts are moved during the start.
  Start(nullptr);
  EXPECT_EQ(a->answer(), "a");
  EXPECT_EQ(b->answer(), "b");
  EXPECT_FALSE(top->HasPropertyData("answers"));
  EXPECT_EQ(ViewOf(top)->button2.text, "b") << "the surplus text is dropped";
}

TEST_F(GuideCardViewTest, TrainingMarksTheCorrectChoiceAndChallengeNever) {
  for (const char* mode : {"training", "challenge"}) {
    model().Reset();
    view().Reset();
    window->childrenIDs.clear();
    loader->answers.clear();
    resource->level_mode = mode;
    Card top = Add(window, std::string("Power ") + mode, "");
    Card right = Add(top, "Thermostat", "On");
    Add(top, "Breaker", "Off");
    // The target is the first child, so the correct choice has index 0 and the click on index 1
    // below is the wrong one.
    Start(right);
    View* card = ViewOf(top);
    view().Open();
    ASSERT_TRUE(card->ClickAnswer(1)) << "a wrong answer in " << mode;
    const bool training = std::string(mode) == "training";
    // Training highlights the first button, the correct one, and not the one that was clicked;
    // challenge leaves both in the normal colour and so gives nothing away.
    EXPECT_EQ(card->button1.color, training ? "Highlight 1" : "Primary 1") << mode;
    EXPECT_EQ(card->button2.color, "Primary 1") << mode;
  }
}

TEST_F(GuideCardViewTest, TheCurrentCardExpandsAndAnAnsweredOneCollapses) {
  Card top = Add(window, "Power", "");
  Card next = Add(top, "Thermostat", "On");
  Start(next);
  View* card = ViewOf(top);
  EXPECT_EQ(card->labelText, "Power?") << "the current card asks its question";
  EXPECT_TRUE(card->answerContainerShown);
  EXPECT_EQ(card->alpha, 1.0f);
  EXPECT_FALSE(ViewOf(next)->shown) << "not reached yet";
  // Index 0 is the correct choice, so the guide moves on to the next card, and the drawing below
  // then shows this one as answered.
  ASSERT_TRUE(card->ClickAnswer(0));
  engine::Player::Run(1);
  view().DrawGuide(model());
  EXPECT_EQ(card->labelText, "Power") << "an answered card shows its summary";
  EXPECT_FALSE(card->answerContainerShown);
  EXPECT_EQ(card->alpha, 0.6f);
  EXPECT_TRUE(ViewOf(next)->shown);
}

TEST_F(GuideCardViewTest, TheEditModeLabelLinksSummaryAndQuestion) {
  Card top = Add(window, "Power", "");
  // Without a question the link must still be there with empty text, so that the author has
  // somewhere to click to add one.
  top->DeletePropertyData("question");
  Start(nullptr);
  view().OnAdminEditMode(true);
  EXPECT_EQ(ViewOf(top)->labelText,
            "<b>Summary Text:</b>\n<link=\"Link-L\">Power</link>\n<b>Question Text:</b>\n"
            "<link=\"Link-Q\"></link>");
  EXPECT_TRUE(ViewOf(top)->button1.interactable) << "controls are usable while authoring";
  EXPECT_EQ(ViewOf(top)->contentLeft, 35);
}

TEST_F(GuideCardViewTest, TheFrameRaisesOnSelectedOnlyWhenHighlighted) {
  auto* object = engine::SceneObject::Create("Frame");
  auto* graphic = object->AddComponent<engine::Image>();
  auto* frame = object->AddComponent<EditorCardSelectable>();
  frame->targetGraphic(graphic);
  int selected = 0;
  frame->onSelected.AddListener([&selected] { ++selected; });
  engine::PointerEventData event(nullptr);
  frame->OnPointerEnter(event);
  EXPECT_EQ(selected, 0) << "hovering only tints";
  EXPECT_TRUE(graphic->isFading());
  // Naming the base class bypasses the frame's own handler and runs the toolkit's highlighting.
  // The counter therefore separates the two: 0 after hovering, 1 after the highlight.
  frame->engine::Selectable::OnPointerEnter(event);
  EXPECT_EQ(selected, 1) << "the toolkit's highlight raises it";
}

TEST_F(GuideCardViewTest, EachDirectionReplacesOneTargetAndMakesNavigationExplicit) {
  auto* frame = engine::SceneObject::Create("A")->AddComponent<EditorCardSelectable>();
  auto* up = engine::SceneObject::Create("B")->AddComponent<EditorCardSelectable>();
  auto* left = engine::SceneObject::Create("C")->AddComponent<EditorCardSelectable>();
  frame->SelectOnUp(up);
  frame->SelectOnLeft(left);
  // Read after both calls, so it shows that setting left kept the earlier up target, and that a
  // direction never set stays null.
  const engine::Navigation nav = frame->navigation();
  EXPECT_EQ(nav.mode, engine::Navigation::Mode::Explicit);
  EXPECT_FALSE(nav.wrapAround);
  EXPECT_EQ(nav.selectOnUp.get(), up);
  EXPECT_EQ(nav.selectOnLeft.get(), left);
  EXPECT_EQ(nav.selectOnDown.get(), nullptr);
}

}  // namespace
}  // namespace Quorvanta::Tests
