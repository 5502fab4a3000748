/*
 * Covers what input elements share, mostly through the text field: attempts per page, scoring by
 * level mode, answer events, keyboard focus, points, the label column and the editor prompts. A
 * test sets the mode and key, draws the record with Ready, acts on the view, then checks the
 * record, the window's score or the events gathered by Listen. Mode and key live outside the
 * record, so setting either again also affects records made earlier in the same test. Prompts are
 * answered through the dialog area that the base fixture builds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/text/Text.h"
#include "interaction/AnswerAttempt.h"
#include "resource_ui/elements/Label.h"
#include "resource_ui/elements/inputs/FeedbackElement.h"
#include "resource_ui/elements/inputs/InputElementFieldData.h"
#include "resource_ui/elements/inputs/InputElementFieldView.h"
#include "resource_ui/elements/inputs/TextInputFieldVR.h"
#include "tests/resource_ui/elements/inputs/InputTestSupport.h"
#include "tests/support/DialogTestSupport.h"
#include "ui/dialogs/KeyboardFocus.h"
#include "ui/dialogs/MaterialDialog.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::InputElementFieldData;
using UI::ResourceUI::InputElementFieldView;

// Keeps the order of the attempts, since the tests reach them by position: with pages, index 0 is
// page 1 and index 1 is page 2.
std::vector<std::string> Ids(const InputElementData& input) {
  std::vector<std::string> ids;
  for (const auto& attempt : input.answerAttempts)
    ids.push_back(attempt.id);
  return ids;
}

class InputElementTest : public InputTest {};

TEST_F(InputElementTest, PagesAnswerUnderTheirOwnAttempt) {
  // The plain id and the "_0" entry are there to be passed over: inside a paged container only
  // "E_1" and "E_2" become attempts.
  Key({{"E", "24"}, {"E_0", "1"}, {"E_1", "12"}, {"E_2", "24"}});
  auto pages = Add<PagedGroup>("Pages");
  auto field = AddTo<InputElementFieldData>(std::shared_ptr<UIData>(pages), "Voltage");
  // The id is fixed before Ready, so that the attempts built there carry the ids already used in
  // the key.
  field->id = "E";
  pages->childrenIDs = {"E"};
  Ready(pages);
  auto* view = static_cast<InputElementFieldView*>(Ready(field));
  EXPECT_EQ(Ids(*field), (std::vector<std::string>{"E_1", "E_2"}));
  // No ChangePage here: the current answer id is worked out from the container's page when it is
  // asked for, so it follows the number at once.
  pages->page = 2;
  EXPECT_EQ(field->currentAnswerId(), "E_2");
  EXPECT_EQ(field->correctAnswer(), "24");
  view->Answer("24");
  EXPECT_EQ(field->answerAttempts[1].answerStatus, true);
  EXPECT_FALSE(field->answerAttempts[0].answerStatus.has_value());
  // Setting the key on a page touches that page's entry only.
  field->correctAnswer(std::nullopt);
  // Four entries were keyed and only "E_2" went, which leaves "E", "E_0" and "E_1".
  EXPECT_EQ(loader->answers.size(), 3u);
  EXPECT_EQ(InputElementData::KeyEntry("E_2"), nullptr);
  // Deleting the element removes its entry and every page entry.
  loader->answers.push_back({"EF", "other element"});
  // "EF" begins with the same letter but is another element's entry. Delete has to take "E", "E_0"
  // and "E_1" and leave that one, so matching on the start of the id alone would remove too much.
  view->Delete();
  ASSERT_EQ(loader->answers.size(), 1u);
  EXPECT_EQ(loader->answers[0].id, "EF");
}

TEST_F(InputElementTest, AnUnkeyedInputIsNotAssessed) {
  Mode("training");
  // The key is not empty, it just has no entry for this field, so the test shows that the field's
  // own entry is what counts.
  Key({{"other", "1"}});
  auto field = Add<InputElementFieldData>("Voltage");
  Ready(field);
  // The call claims a right answer, yet nothing is kept: no result, no answer text, and the
  // window's score and progress stay at zero.
  field->Answered("24", true);
  EXPECT_FALSE(field->CurrentResult().has_value());
  EXPECT_TRUE(field->Result().empty());
  EXPECT_EQ(field->GetCurrentAnswerAttempt().answer, "");
  EXPECT_FLOAT_EQ(window->PercentComplete(), 0.0f);
  EXPECT_FLOAT_EQ(window->Score(), 0.0f);
}

TEST_F(InputElementTest, ChallengeWaitsForTheSubmitWhileTheScoreCounts) {
  Mode("challenge");
  auto field = Add<InputElementFieldData>("Voltage");
  Key({{field->id, "24"}});
  auto* view = static_cast<InputElementFieldView*>(Ready(field));
  ASSERT_TRUE(view->feedbackElement);
  view->inputField->text("24");
  view->Answer("24");
  EXPECT_FALSE(field->answerAttempts[0].submitted);
  // Before the submit, Result reports the right answer as false, while the window's score and
  // progress already count it as 1. A caller that needs the learner's standing and one that needs
  // submitted results therefore get different values here.
  EXPECT_EQ(field->Result(), std::vector<bool>{false});
  EXPECT_FLOAT_EQ(window->Score(), 1.0f);
  EXPECT_FLOAT_EQ(window->PercentComplete(), 1.0f);
  view->feedbackElement->Submit();
  EXPECT_TRUE(field->answerAttempts[0].submitted);
  EXPECT_EQ(field->Result(), std::vector<bool>{true});
  // Submitting locked the control.
  auto* group = view->inputField->sceneObject()->GetComponent<engine::CanvasGroup>();
  EXPECT_FALSE(group->interactable());
}

TEST_F(InputElementTest, TrainingSubmitsAndMarksAssessmentHasNoFeedback) {
  Mode("training");
  auto field = Add<InputElementFieldData>("Voltage");
  Key({{field->id, "24"}});
  auto* view = static_cast<InputElementFieldView*>(Ready(field));
  view->Answer("24");
  // Unlike challenge mode, Answer alone submits here, so the result is true without a call to the
  // feedback element.
  EXPECT_EQ(field->Result(), std::vector<bool>{true});
  // The mark fades in, so its alpha is read only after the player has run, and against a bound of
  // 0.9 instead of exactly 1.
  engine::Player::Run(30);
  EXPECT_GT(view->feedbackElement->correct->alpha(), 0.9f);

  // The mode changes before the second record is made, so that one is drawn under assessment. It
  // gets no feedback element, but its answer is still submitted and judged at once: "3" against
  // "2" is false.
  Mode("assessment");
  auto other = Add<InputElementFieldData>("Current");
  Key({{other->id, "2"}});
  auto* assessed = static_cast<InputElementFieldView*>(Ready(other));
  EXPECT_FALSE(assessed->feedbackElement);
  assessed->Answer("3");
  EXPECT_TRUE(other->answerAttempts[0].submitted);
  EXPECT_EQ(other->answerAttempts[0].answerStatus, false);
}

TEST_F(InputElementTest, AnsweringRaisesTheElementEventAndRefreshesDependents) {
  Mode("training");
  auto field = Add<InputElementFieldData>("Voltage");
  Key({{field->id, "24"}});
  // The event is named after the record's id and carries the answer text. It must be raised for a
  // wrong answer as well: "12" does not meet the key "24".
  Listen(field->id);
  auto* view = static_cast<InputElementFieldView*>(Ready(field));
  view->Answer("12");
  EXPECT_EQ(events, std::vector<std::string>{field->id + ":12"});
  EXPECT_EQ(field->CurrentAnswer(), "12");
}

TEST_F(InputElementTest, FocusMovesFromOneInputToTheNext) {
  auto first = Add<InputElementFieldData>("A");
  auto second = Add<InputElementFieldData>("B");
  auto* a = static_cast<InputElementView*>(Ready(first));
  auto* b = static_cast<InputElementView*>(Ready(second));
  // Focus events are named after the instance id of the view's scene object, not the record's id,
  // so they can be listened for only once Ready has made the views.
  Listen(std::to_string(a->sceneObject()->GetInstanceID()));
  Listen(std::to_string(b->sceneObject()->GetInstanceID()));
  const std::string idA = std::to_string(a->sceneObject()->GetInstanceID());
  const std::string idB = std::to_string(b->sceneObject()->GetInstanceID());
  a->hasFocus(true);
  b->hasFocus(true);
  // The old input has to report its loss before the new one reports its gain. A listener that
  // reacts to both would otherwise end up with the state of the input that was left.
  EXPECT_EQ(events, (std::vector<std::string>{idA + ":focusGained", idA + ":focusLost",
                                              idB + ":focusGained"}));
  EXPECT_EQ(InputElementView::focusedInput().get(), b);
  EXPECT_EQ(UI::KeyboardFocus::holder(), b->sceneObject());
  a->hasFocus(false);  // not focused: nothing
  EXPECT_EQ(events.size(), 3u);
  // Giving up focus with no successor clears both shared places, the focused input and the
  // keyboard focus holder.
  b->hasFocus(false);
  EXPECT_EQ(InputElementView::focusedInput().get(), nullptr);
  EXPECT_EQ(UI::KeyboardFocus::holder(), nullptr);
}

TEST_F(InputElementTest, PointsTextThatIsNoWeightStoresOne) {
  // Set first, because the points text is read and shown with the culture's decimal comma.
  engine::Culture::SetCurrent("de-DE");
  struct Case {
    const char* text;
    float points;
  };
  // Zero is a valid weight and stays zero. Negative, empty, non-numeric and non-finite text all
  // become 1, and so does "1e40", which is beyond the float range of about 3.4e38.
  const std::vector<Case> cases = {{"2,5", 2.5f}, {"3", 3.0f},        {"0", 0.0f},
                                   {"abc", 1.0f}, {"-3", 1.0f},       {"1e40", 1.0f},
                                   {"NaN", 1.0f}, {"Infinity", 1.0f}, {"", 1.0f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(InputElementView::PointsFromText(c.text), c.points) << c.text;

  auto field = Add<InputElementFieldData>("Voltage");
  auto* view = static_cast<InputElementView*>(Ready(field));
  ASSERT_TRUE(RunEntry(view, "Set Points"));
  AnswerPrompt("2,5");
  EXPECT_FLOAT_EQ(field->points(), 2.5f);
  ASSERT_TRUE(RunEntry(view, "Set Points"));
  auto* prompt = LastPrompt();
  EXPECT_EQ(static_cast<UI::DialogPromptTextField*>(prompt->fields[0].get())->defaultText, "2,5");
  // Dismissing this prompt is not a cancel: it removes the stored 2.5, and points() falls back to
  // 1.
  prompt->DismissiveButtonClicked();
  EXPECT_FALSE(field->HasPropertyData("points"));
  EXPECT_FLOAT_EQ(field->points(), 1.0f);
}

TEST_F(InputElementTest, StepNumberAndHiddenLabelShapeTheLabelColumn) {
  auto field = Add<InputElementFieldData>("Voltage");
  auto* view = static_cast<InputElementView*>(Ready(field));
  EXPECT_FALSE(view->numberContainer->sceneObject()->activeSelf());
  EXPECT_EQ(view->labelText->label()->text(),
            "<style=\"Normal\"><link=\"Link-L\">Voltage</link></style>");
  EXPECT_FLOAT_EQ(view->labelContentXAnchor(), 0.45f);
  // Zero is a real step number, so it must show the container with "0" and not be taken for no
  // number.
  field->SetStepNumber(0, false);
  EXPECT_TRUE(view->numberContainer->sceneObject()->activeSelf());
  EXPECT_EQ(view->numberText->text(), "0");
  // The label's offset is settled by layout, so it has to run before the check. With the number
  // shown, the label starts 25 units in.
  Layout(view);
  auto* label = static_cast<engine::RectTransform*>(view->labelText->transform());
  EXPECT_FLOAT_EQ(label->offsetMin().x, 25.0f);
  // Hiding the label empties its text and also moves the content's left anchor from 0.45 to 0,
  // which gives the content the label's share of the width.
  field->hideLabel(true);
  EXPECT_EQ(view->labelText->labelText, "");
  EXPECT_FLOAT_EQ(view->labelContentXAnchor(), 0.0f);
  // The entry's text follows the state: it reads "Show Label" only while the label is hidden, and
  // RunEntry finds entries by exact text.
  ASSERT_TRUE(RunEntry(view, "Show Label"));
  EXPECT_FALSE(field->hideLabel());
}

TEST_F(InputElementTest, AnswerDependentPromptSplitsAtEveryComma) {
  auto field = Add<InputElementFieldData>("Voltage");
  auto* view = static_cast<InputElementView*>(Ready(field));
  std::vector<std::shared_ptr<UI::ResourceUI::AnswerDependentPropertyData>> made;
  const std::vector<std::string> prefilled = {"24", "twenty-four"};
  // The answers passed in are joined with commas to prefill the prompt. The callback runs when the
  // prompt is closed, not here.
  view->AnswerDependentElementOptionAction([&](auto property) { made.push_back(property); },
                                           &prefilled);
  auto* prompt = LastPrompt();
  EXPECT_EQ(static_cast<UI::DialogPromptTextField*>(prompt->fields[0].get())->defaultText,
            "24,twenty-four");
  // Each comma splits and nothing is dropped or trimmed: "24,,24 V" gives "24", an empty answer
  // and "24 V".
  AnswerPrompt("24,,24 V");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->key, field->id);
  EXPECT_EQ(*made[0]->answers, (std::vector<std::string>{"24", "", "24 V"}));
  view->AnswerDependentElementOption([&](auto property) { made.push_back(property); })
      ->onOptionSelected();
  // Dismissing still calls back, with a null property, so whoever passes the callback has to
  // handle null.
  LastPrompt()->DismissiveButtonClicked();
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[1], nullptr);
}

// The screen point in the middle of the first character of link `index` of the label.
engine::Vector2 LinkPoint(const UI::ResourceUI::Label& label, size_t index) {
  // The text must have been laid out first, since the character corners come from the layout. An
  // index past the last link throws from at().
  const engine::TextInfo& info = label.label()->textInfo();
  const auto first = static_cast<size_t>(info.linkInfo.at(index).linkTextfirstCharacterIndex);
  const auto& character = info.characterInfo.at(first);
  // The corners are in the label's own space. Taking their middle keeps the point off the glyph's
  // edge, and the transform then turns it into the coordinates used for the click.
  const engine::Vector2 middle = (character.bottomLeft + character.topRight) * 0.5f;
  const engine::Vector3 world =
      label.transform()->TransformPoint(engine::Vector3(middle.x, middle.y, 0.0f));
  return {world.x, world.y};
}

TEST_F(InputElementTest, LabelLinksOpenTheEditorsTheyShowWhileAuthoring) {
  auto field = Add<InputElementFieldData>("Voltage");
  auto* view = static_cast<InputElementView*>(Ready(field));
  UI::ResourceUI::Label* label = view->labelText.get();
  ASSERT_NE(label, nullptr);
  // "Link-PG": nothing opens.
  const std::vector<LinkRow> rows = LinkRows({}, {{"Link-L", "Edit Label"}, {"Link-PG", ""}});
  // One link per row in the same order, so that link i in the label belongs to rows[i]. An empty
  // title in a row means that its click opens nothing.
  std::string text;
  for (const LinkRow& row : rows)
    text += std::string("<link=\"") + row.linkId + "\">" + row.linkId + "</link>\n";
  SetEditMode(true);
  // The text goes in after the switch to edit mode, and Layout follows before any click, because
  // LinkPoint reads character positions.
  label->SetText(text);
  Layout(view);
  int32_t newest = 0;
  NewDialogTitle(newest);
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].linkId);
    engine::PointerEventData click;
    click.position = LinkPoint(*label, i);
    label->OnPointerClick(click);
    EXPECT_EQ(NewDialogTitle(newest), rows[i].title);
  }

  // Outside edit mode the same click opens nothing.
  SetEditMode(false);
  label->SetText(text);
  Layout(view);
  engine::PointerEventData click;
  // Counted from zero, this is the eighth link, so the row list must hold at least eight rows or
  // LinkPoint throws.
  click.position = LinkPoint(*label, 7);
  label->OnPointerClick(click);
  EXPECT_EQ(NewDialogTitle(newest), "");
}

}  // namespace
}  // namespace Quorvanta::Tests
