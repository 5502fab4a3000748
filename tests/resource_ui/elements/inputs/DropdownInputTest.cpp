/*
 * Tests the dropdown question from the author's prompt to the judged answer. Most tests build a
 * record, enter its options through the same editor entry an author uses, and click rows to store
 * an answer that is compared with the key. Others follow the focus, which opens and closes the
 * list, the window's veil, the edit mode that shows the key in place of the answer, and the
 * dialogs for the key and for answer dependence. The record holds the authored data and the view
 * shows it, so many checks read both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Find.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/elements/AnswerDependentPropertyData.h"
#include "resource_ui/elements/inputs/FeedbackElement.h"
#include "resource_ui/elements/inputs/InputElementDropdownData.h"
#include "resource_ui/elements/inputs/InputElementDropdownView.h"
#include "resource_ui/elements/inputs/InputElementFieldData.h"
#include "resource_ui/elements/inputs/QuorvantaDropdown.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "tests/resource_ui/elements/inputs/InputTestSupport.h"
#include "ui/dialogs/DialogCheckboxList.h"
#include "ui/dialogs/DialogSimpleList.h"
#include "ui/shell/WindowBlocker.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::InputElementDropdownData;
using UI::ResourceUI::InputElementDropdownView;
using UI::ResourceUI::InputElementFieldData;

class DropdownInputTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    Mode("training");
  }
  // A dropdown whose options are entered through the editor prompt, as authors do.
  InputElementDropdownView* Dropdown(const std::string& entered, const std::string& key) {
    record = Add<InputElementDropdownData>("Which part has failed?");
    Key({{record->id, key}});
    auto* view = static_cast<InputElementDropdownView*>(Ready(record));
    // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(RunEntry(view, "Set Answer Options"));
    AnswerPrompt(entered);
    return view;
  }
  // Clicks the row showing `text`.
  static void Pick(InputElementDropdownView* view, const std::string& text) {
    for (auto& row : view->dropdown->dropdownOptions) {
      if (row->option.answerText == text) {
        row->Click();
        return;
      }
    }
    // Records the failure but lets the test go on, so the checks after it still run.
    ADD_FAILURE() << "no row " << text;
  }
  // Keeps the order in which the rows are displayed, which the shuffle test depends on.
  static std::vector<std::string> Rows(InputElementDropdownView* view) {
    std::vector<std::string> rows;
    for (auto& row : view->dropdown->dropdownOptions)
      rows.push_back(row->option.answerText);
    return rows;
  }
  std::shared_ptr<InputElementDropdownData> record;
};

TEST_F(DropdownInputTest, PickIsComparedExactlyWithTheKey) {
  struct Case {
    std::string entered;
    std::string key;
    std::string pick;
    std::vector<std::string> rows;
    std::optional<bool> status;
  };
  // Entries are split at the comma and not trimmed, so "Red, Blue" gives " Blue", which does not
  // match the key "Blue". Case counts too: "Red" is wrong for "red". A leading comma makes an
  // empty first option, and picking it leaves the question without a result instead of wrong.
  const std::vector<Case> cases = {
      {"Red,Blue", "Red", "Red", {"Red", "Blue"}, true},
      {"Red,Blue", "red", "Red", {"Red", "Blue"}, false},
      {"Red, Blue", "Blue", " Blue", {"Red", " Blue"}, false},
      {",Red", "Red", "", {"", "Red"}, std::nullopt},
  };
  for (const Case& c : cases) {
    InputElementDropdownView* view = Dropdown(c.entered, c.key);
    EXPECT_EQ(*record->options(), c.rows) << c.entered;
    EXPECT_EQ(Rows(view), c.rows) << c.entered;
    Pick(view, c.pick);
    EXPECT_EQ(record->GetCurrentAnswerAttempt().answer, c.pick) << c.entered;
    EXPECT_EQ(record->CurrentResult(), c.status) << c.entered << " / " << c.key;
    // The button shows the stored, untranslated answer.
    EXPECT_EQ(view->dropdown->text->text(), c.pick);
  }
}

// The same empty pick has no result in the table above. Once the feedback has been submitted it is
// judged, and it is wrong because the key is "Red".
TEST_F(DropdownInputTest, EmptyPickAfterSubmittedFeedbackIsWrong) {
  InputElementDropdownView* view = Dropdown(",Red", "Red");
  ASSERT_TRUE(view->feedbackElement);
  view->feedbackElement->Submit();
  Pick(view, "");
  EXPECT_EQ(record->CurrentResult(), std::optional<bool>(false));
  // Locking submits the stored answer again and stops the control.
  view->LockAnswer(true);
  EXPECT_FALSE(view->dropdown->interactable());
  EXPECT_EQ(record->CurrentResult(), std::optional<bool>(false));
}

TEST_F(DropdownInputTest, ListFollowsTheFocus) {
  InputElementDropdownView* view = Dropdown("Igniter,Gas valve", "Gas valve");
  // A second input is needed so that there is something to take the focus away.
  auto field = Add<InputElementFieldData>("Reading 1");
  auto* other = static_cast<InputElementView*>(Ready(field));
  // The click on the control's button gives the view the focus, and the open list goes with it.
  view->dropdown->dropdown->onClick.Invoke();
  engine::Player::Run(60);
  EXPECT_TRUE(view->hasFocus());
  EXPECT_TRUE(view->dropdown->popupContent->sceneObject()->activeSelf());
  // Another input taking the focus closes the list.
  other->hasFocus(true);
  engine::Player::Run(60);
  EXPECT_FALSE(view->hasFocus());
  EXPECT_FALSE(view->dropdown->popupContent->sceneObject()->activeSelf());
  // One click opens it again, a second closes it.
  view->dropdown->dropdown->onClick.Invoke();
  EXPECT_TRUE(view->hasFocus());
  // No run lies between the two clicks, so this one closes a list that has hardly begun to open.
  // The focus changes at once, but the popup needs the run below to finish closing.
  view->dropdown->dropdown->onClick.Invoke();
  engine::Player::Run(60);
  EXPECT_FALSE(view->hasFocus());
  EXPECT_FALSE(view->dropdown->popupContent->sceneObject()->activeSelf());
}

// In a resource window drawn from its template, an open list lays the window's veil over
// the window; a click on the veil closes the list and lifts the veil.
TEST_F(DropdownInputTest, AnOpenListVeilsItsWindowAndAClickOnTheVeilClosesIt) {
  // The window is drawn from its template here because the veil is part of that template.
  window->Draw(canvas->transform(), true);
  auto* windowView =
      dynamic_cast<UI::ResourceUI::ResourceWindowView*>(window->resourceElement.get());
  ASSERT_NE(windowView, nullptr);
  auto* veil = windowView->sceneObject()->GetComponentInChildren<UI::WindowBlocker>(true);
  ASSERT_NE(veil, nullptr) << "the window's template carries its blocker";
  record = Add<InputElementDropdownData>("Which part has failed?");
  Key({{record->id, "Gas valve"}});
  record->Initialize();
  // The record is drawn by hand into the window's content instead of through Ready, so that the
  // dropdown sits inside the window whose veil is checked.
  record->Draw(windowView->contentParent.get(), true);
  auto* view = static_cast<InputElementDropdownView*>(record->resourceElement.get());
  ASSERT_TRUE(RunEntry(view, "Set Answer Options"));
  AnswerPrompt("Igniter,Gas valve");
  engine::Player::Run(2);
  // Establishes that the veil is down beforehand, so the later check shows that opening the list
  // raised it.
  EXPECT_FALSE(veil->interactable());

  view->dropdown->dropdown->onClick.Invoke();
  engine::Player::Run(30);
  EXPECT_TRUE(view->dropdown->popupContent->sceneObject()->activeSelf());
  EXPECT_TRUE(veil->interactable()) << "the veil is up";

  engine::PointerEventData click;
  // The click is delivered straight to the veil's handler, with no pointer position or hit test.
  // This proves what the veil does with a click, not that it would be the object hit.
  engine::ExecuteEvents::Execute(veil->sceneObject(), click,
                                 engine::ExecuteEvents::pointerClickHandler);
  engine::Player::Run(60);
  EXPECT_FALSE(view->hasFocus());
  EXPECT_FALSE(view->dropdown->popupContent->sceneObject()->activeSelf());
  EXPECT_FALSE(veil->interactable());
}

TEST_F(DropdownInputTest, EditModeShowsTheKeyAndEntriesSetIt) {
  InputElementDropdownView* view = Dropdown("Igniter,Pressure switch", "Igniter");
  // The pick differs from the key on purpose, so the text tells which of the two is being shown.
  Pick(view, "Pressure switch");
  SetEditMode(true);
  EXPECT_EQ(view->dropdown->text->text(), "Igniter");
  SetEditMode(false);
  EXPECT_EQ(view->dropdown->text->text(), "Pressure switch");
  // "Set Correct Answer" lists the options and "No Answer"; a pick stores the key and
  // edit mode shows it, "No Answer" removes it.
  const auto newestList = [] {
    UI::DialogSimpleList* last = nullptr;
    for (UI::DialogSimpleList* list : engine::FindObjectsOfType<UI::DialogSimpleList>(true))
      if (!last || list->GetInstanceID() > last->GetInstanceID()) last = list;
    return last;
  };
  ASSERT_TRUE(RunEntry(view, "Set Correct Answer"));
  UI::DialogSimpleList* list = newestList();
  ASSERT_NE(list, nullptr);
  std::vector<std::string> rows;
  // A null row is read as an empty string, so it shows up as a mismatch below instead of being
  // dereferenced.
  for (const auto& row : list->options)
    rows.push_back(row ? row->text() : std::string());
  EXPECT_EQ(rows, (std::vector<std::string>{"Igniter", "Pressure switch", "No Answer"}));
  // Rows are picked by position: 1 is "Pressure switch", and 2, after the last option, is "No
  // Answer".
  list->OnItemClick(1);
  EXPECT_EQ(record->correctAnswer(), "Pressure switch");
  SetEditMode(true);
  EXPECT_EQ(view->dropdown->text->text(), "Pressure switch");
  SetEditMode(false);
  ASSERT_TRUE(RunEntry(view, "Set Correct Answer"));
  // The entry was run again, so the list is looked up anew instead of reusing `list` from the
  // first dialog.
  newestList()->OnItemClick(2);
  EXPECT_EQ(record->correctAnswer(), "");
  ASSERT_TRUE(RunEntry(view, "Shuffle Answers"));
  EXPECT_TRUE(record->shuffle());
  // This entry is looked up only after shuffling is on, and it turns it off again.
  EXPECT_TRUE(RunEntry(view, "Don't Shuffle Answers"));
  EXPECT_FALSE(record->shuffle());
}

TEST_F(DropdownInputTest, ShuffleOrdersADisplayCopyOnly) {
  // The fixed seed makes the order repeatable. Without it, a shuffle could by chance return the
  // authored order, one of 8! = 40320, and fail the test.
  engine::Random::Default().InitState(7);
  record = Add<InputElementDropdownData>("Which?");
  const std::vector<std::string> authored = {"A", "B", "C", "D", "E", "F", "G", "H"};
  record->options(std::make_shared<std::vector<std::string>>(authored));
  // Options and flag are set before the view is drawn, so its first set of rows is already
  // shuffled.
  record->shuffle(true);
  auto* view = static_cast<InputElementDropdownView*>(Ready(record));
  std::vector<std::string> shown = Rows(view);
  EXPECT_NE(shown, authored);
  EXPECT_EQ(*record->options(), authored);
  // The authored list is already in sorted order, so equality after sorting shows that no option
  // was lost or doubled.
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, authored);
}

}  // namespace
}  // namespace Quorvanta::Tests

namespace Quorvanta::Tests {
namespace {

TEST_F(DropdownInputTest, AnswerDependentChoiceTicksOptionsByPosition) {
  InputElementDropdownView* view = Dropdown("Igniter,Pressure switch,Gas valve", "Igniter");
  std::vector<std::shared_ptr<UI::ResourceUI::AnswerDependentPropertyData>> made;
  const std::vector<std::string> prefilled = {"Gas valve"};
  // The callback runs when the dialog is confirmed, so `made` has to outlive the dialog's use of
  // it.
  view->AnswerDependentElementOptionAction([&](auto property) { made.push_back(property); },
                                           &prefilled);
  auto lists = engine::FindObjectsOfType<UI::DialogCheckboxList>(true);
  ASSERT_FALSE(lists.empty());
  UI::DialogCheckboxList* list = lists.back();
  EXPECT_EQ(list->titleText, "Which part has failed?");
  ASSERT_EQ(list->selectedIndexes->size(), 3u);
  // There is one flag per option in authored order, and the prefilled "Gas valve" ticks position
  // 2.
  EXPECT_EQ(*list->selectedIndexes, (std::vector<bool>{false, false, true}));
  (*list->selectedIndexes)[0] = true;
  list->AffirmativeButtonClicked();
  ASSERT_EQ(made.size(), 1u);
  ASSERT_NE(made[0], nullptr);
  EXPECT_EQ(made[0]->key, record->id);
  // The answers follow the order of the options, not the order of ticking: "Igniter" was ticked
  // last but comes first.
  EXPECT_EQ(*made[0]->answers, (std::vector<std::string>{"Igniter", "Gas valve"}));
  // Nothing ticked removes the dependence.
  view->AnswerDependentElementOptionAction([&](auto property) { made.push_back(property); },
                                           nullptr);
  list = engine::FindObjectsOfType<UI::DialogCheckboxList>(true).back();
  list->AffirmativeButtonClicked();
  ASSERT_EQ(made.size(), 2u);
  // The callback is still called when nothing is ticked, and the null property is the signal to
  // remove the dependence.
  EXPECT_EQ(made[1], nullptr);
}

}  // namespace
}  // namespace Quorvanta::Tests
