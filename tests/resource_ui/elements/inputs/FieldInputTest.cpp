/*
 * Takes a text input from an entry in the answer key to a judged attempt and the text on screen.
 * The fixture adds a record, keys it by its id and draws it; the tests act on the returned view
 * and read the verdict back from the view or the record's attempts. Keys are written before the
 * draw, because a blank key already counts as right when the drawing is done. One table shows how
 * content type and culture decide a verdict, and the other tests cover submit timing, blank keys,
 * goals, pages and the editor entries.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/canvas/CanvasGroup.h"
#include "resource_ui/elements/ActionObjectPropertyData.h"
#include "resource_ui/elements/inputs/FeedbackElement.h"
#include "resource_ui/elements/inputs/InputElementFieldData.h"
#include "resource_ui/elements/inputs/InputElementFieldView.h"
#include "resource_ui/elements/inputs/TextInputFieldVR.h"
#include "tests/resource_ui/elements/inputs/InputTestSupport.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::InputElementFieldData;
using UI::ResourceUI::InputElementFieldView;

class FieldInputTest : public InputTest {
 protected:
  // A content type of 0 is not written to the record, so those cases run on the record's default.
  // Key replaces the whole answer list, so after a second call only the newest record has an
  // entry. The returned view belongs to the record, which the fixture member keeps alive.
  InputElementFieldView* Field(const std::string& key, int32_t contentType) {
    record = Add<InputElementFieldData>("Reading");
    if (contentType != 0) record->contentType(contentType);
    Key({{record->id, key}});
    return static_cast<InputElementFieldView*>(Ready(record));
  }
  std::shared_ptr<InputElementFieldData> record;
};

TEST_F(FieldInputTest, AnswersAreJudgedByTheContentType) {
  Mode("training");
  struct Case {
    const char* key;
    int32_t contentType;
    const char* culture;
    const char* answer;
    std::optional<bool> status;
  };
  // Type 2 wants a whole number: "12.0" fails although its value is 12, and 99999999999 is above
  // 2147483647, the largest 32-bit integer. Type 3 compares by value, so "2.50" meets the key
  // "2.5". Text of type 0 ignores case and outer spaces, but a doubled inner space still fails for
  // type 4.
  const std::vector<Case> cases = {
      {"[blank]", 0, "en-US", "", true},
      {"[blank]", 2, "en-US", " ", false},
      {"12", 2, "en-US", "12", true},
      {"12", 2, "en-US", " 12 ", true},
      {"12", 2, "en-US", "+12", true},
      {"12", 2, "en-US", "12.0", false},
      {"12", 2, "en-US", "99999999999", false},
      {"2.5", 3, "en-US", "2.50", true},
      {"2.5", 3, "en-US", "2,5", false},
      {"2,5", 3, "de-DE", "2.50", false},
      {"2,5", 3, "de-DE", "2,50", true},
      {"2.5", 3, "en-US", "100000000000000000000000000000000000000", false},
      {"twenty four", 3, "en-US", "24", false},  // a number key that is no number
      {"  Pressure Switch ", 0, "en-US", "pressure switch", true},
      {"Pressure Switch", 4, "en-US", "pressure  switch", false},
      {"Pressure Switch", 7, "en-US", "PRESSURE SWITCH", true},  // compares as standard
      {"", 0, "en-US", "24", false},                             // unkeyed: any text is wrong
  };
  for (const Case& c : cases) {
    // Set before the field is made, because key and answer are both read under the current
    // culture: "2,50" matches "2,5" only where the comma is the decimal separator.
    engine::Culture::SetCurrent(c.culture);
    InputElementFieldView* view = Field(c.key, c.contentType);
    EXPECT_EQ(view->CheckAnswer(c.answer), c.status)
        << "key '" << c.key << "' type " << c.contentType << " answer '" << c.answer << "'";
  }
}

TEST_F(FieldInputTest, EmptyEndOfEditWaitsForTheSubmitInChallenge) {
  Mode("challenge");
  InputElementFieldView* view = Field("24", 3);
  // Leaving the field empty records no verdict in challenge mode. Only the submit below judges the
  // empty text against "24" and stores false.
  view->inputField->onEndEdit.Invoke("");
  EXPECT_FALSE(record->answerAttempts[0].answerStatus.has_value());
  view->feedbackElement->Submit();
  EXPECT_EQ(record->answerAttempts[0].answerStatus, false);
  EXPECT_TRUE(record->answerAttempts[0].submitted);
}

TEST_F(FieldInputTest, BlankKeysStartRightAndShowToAuthors) {
  Mode("challenge");
  InputElementFieldView* view = Field("[blank]", 0);
  // The right answer to a blank key is no text at all, so an untouched field is already right,
  // though it still counts as not submitted.
  EXPECT_EQ(record->answerAttempts[0].answerStatus, true);
  EXPECT_FALSE(record->answerAttempts[0].submitted);
  // Edit mode shows the key itself, marker included. Leaving it must bring back the learner's
  // empty text, and AutoAnswer must fill in that empty text too, not the marker.
  SetEditMode(true);
  EXPECT_EQ(view->inputField->text(), "[blank]");
  SetEditMode(false);
  EXPECT_EQ(view->inputField->text(), "");
  view->AutoAnswer();
  EXPECT_EQ(view->inputField->text(), "");
  EXPECT_EQ(record->answerAttempts[0].answerStatus, true);
}

TEST_F(FieldInputTest, GoalsMetAtDrawMakeItReadOnlyAndAnswerLater) {
  Mode("training");
  // Built by hand instead of through Field, because the action object has to be on the record
  // before Ready draws it.
  record = Add<InputElementFieldData>("Reading");
  Key({{record->id, "24"}});
  // A goal list without goals is met from the start.
  record->actionObject(std::make_shared<UI::ResourceUI::ActionObjectPropertyData>(
      std::make_shared<std::vector<UI::ResourceUI::ActionObjectPropertyData::GoalPtr>>()));
  auto* view = static_cast<InputElementFieldView*>(Ready(record));
  EXPECT_TRUE(view->inputField->readOnly);
  EXPECT_FALSE(record->answerAttempts[0].answerStatus.has_value());
  // The draw only locks the field. The key's text and its right verdict arrive while the player
  // runs, which is why the status is still empty one line earlier.
  engine::Player::Run(10);
  EXPECT_EQ(view->inputField->text(), "24");
  EXPECT_EQ(record->answerAttempts[0].answerStatus, true);
}

TEST_F(FieldInputTest, PageChangeShowsThatPagesAnswer) {
  Mode("training");
  auto pages = Add<PagedGroup>("Pages");
  record = AddTo<InputElementFieldData>(std::shared_ptr<UIData>(pages), "Reading");
  Key({{record->id + "_1", "12"}, {record->id + "_2", "24"}});
  Ready(pages);
  auto* view = static_cast<InputElementFieldView*>(Ready(record));
  view->Answer("12");
  // Changing the page number only changes the suffix of the answer id; ChangePage makes the field
  // show the attempt of that page. Page 2 has no answer yet, so the text is empty, and page 1
  // brings back "12".
  pages->page = 2;
  record->ChangePage();
  EXPECT_EQ(view->inputField->text(), "");
  pages->page = 1;
  record->ChangePage();
  EXPECT_EQ(view->inputField->text(), "12");
}

TEST_F(FieldInputTest, ContentTypeAndCorrectAnswerEditors) {
  InputElementFieldView* view = Field("24", 0);
  std::vector<std::string> texts;
  for (const auto& option : view->EditorOptions().options)
    texts.push_back(option->text);
  // Guards the begin() + 5 below. Only the first five entries and their order are pinned, so more
  // may follow them.
  ASSERT_GE(texts.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 5),
            (std::vector<std::string>{"Set Content Type", "Set Correct Answer", "Set Points",
                                      "Hide Label", "Set Layout Vertical"}));
  // The field's own prompt accepts the empty text, which removes the entry.
  ASSERT_TRUE(RunEntry(view, "Set Correct Answer"));
  AnswerPrompt("");
  EXPECT_EQ(InputElementData::KeyEntry(record->id), nullptr);
  // Set after the draw: the new type has to reach the control that is already on screen.
  record->contentType(2);
  EXPECT_EQ(view->inputField->contentType(), engine::InputField::ContentType::IntegerNumber);
}

}  // namespace
}  // namespace Quorvanta::Tests
