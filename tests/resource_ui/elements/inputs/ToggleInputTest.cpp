/*
 * Checks the true/false input and the group that shows one true/false row for each distinct
 * option. Both are drawn in training mode, so switching a toggle goes straight to a recorded
 * answer, a verdict against the key and an event under the record's id. The tests switch toggles
 * as a learner would and compare those three. They also pin which changes must not record
 * anything, namely page changes and edit mode, and how a group completes itself, builds its rows
 * and shuffles them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/elements/inputs/InputElementToggleData.h"
#include "resource_ui/elements/inputs/InputElementToggleGroupData.h"
#include "resource_ui/elements/inputs/InputElementToggleGroupView.h"
#include "resource_ui/elements/inputs/InputElementToggleView.h"
#include "tests/resource_ui/elements/inputs/InputTestSupport.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::InputElementToggleData;
using UI::ResourceUI::InputElementToggleGroupData;
using UI::ResourceUI::InputElementToggleGroupView;
using UI::ResourceUI::InputElementToggleView;

class ToggleInputTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    Mode("training");
  }
  // Without a key the answer list is left as it stands. The listener is added before the draw, so
  // an event raised while drawing would be caught too.
  InputElementToggleView* Toggle(std::optional<std::string> key) {
    toggle = Add<InputElementToggleData>("Is the inducer motor running?");
    if (key) Key({{toggle->id, *key}});
    Listen(toggle->id);
    return static_cast<InputElementToggleView*>(Ready(toggle));
  }
  // The options go in before Ready, so the returned view already has its rows. The key is a
  // comma-separated list of the options that are true.
  InputElementToggleGroupView* Group(std::vector<std::string> options, const std::string& key) {
    group = Add<InputElementToggleGroupData>("Which parts read 24 V?");
    group->options(std::make_shared<std::vector<std::string>>(std::move(options)));
    Key({{group->id, key}});
    Listen(group->id);
    return static_cast<InputElementToggleGroupView*>(Ready(group));
  }
  // Marking a row false switches its false toggle on; it does not switch the true one off. A row
  // with both toggles off is a third state, not yet marked.
  void Mark(InputElementToggleGroupView* view, size_t row, bool value) {
    auto& toggle = value ? view->toggles[row]->trueToggle : view->toggles[row]->falseToggle;
    toggle->isOn(true);
  }
  std::shared_ptr<InputElementToggleData> toggle;
  std::shared_ptr<InputElementToggleGroupData> group;
};

TEST_F(ToggleInputTest, AnswersAreTrueOrFalseAgainstTheKey) {
  struct Case {
    std::optional<std::string> key;
    bool pressTrue;
    std::string answer;
    std::optional<bool> status;
  };
  // The key is read without regard to case or outer spaces, so " false " counts as false. Here
  // `answer` is the text the event must carry, which is not always what the attempt keeps.
  const std::vector<Case> cases = {
      {"True", true, "True", true},        {"True", false, "False", false},
      {" false ", false, "False", true},   {std::nullopt, true, "True", std::nullopt},
      {"yes", true, "True", std::nullopt},  // a key that is no boolean is no key
  };
  for (const Case& c : cases) {
    InputElementToggleView* view = Toggle(c.key);
    (c.pressTrue ? view->trueToggle : view->falseToggle)->isOn(true);
    // With no key the attempt stays empty. With the key "yes" the text "True" is kept but gets no
    // verdict, because there is no boolean to compare it with.
    EXPECT_EQ(toggle->GetCurrentAnswerAttempt().answer, c.key ? c.answer : "")
        << c.key.value_or("none");
    EXPECT_EQ(toggle->CurrentResult(), c.key ? c.status : std::nullopt) << c.key.value_or("none");
    // The event is raised in every case, keyed or not, so listeners can follow inputs that are not
    // assessed.
    EXPECT_EQ(events.back(), toggle->id + ":" + c.answer);
  }
}

TEST_F(ToggleInputTest, SwitchingBetweenAndOffRecordsEachState) {
  InputElementToggleView* view = Toggle("True");
  view->trueToggle->isOn(true);
  view->falseToggle->isOn(true);
  EXPECT_EQ(toggle->GetCurrentAnswerAttempt().answer, "False");
  EXPECT_EQ(toggle->CurrentResult(), false);
  // Both toggles are now off, which means unanswered and not wrong: the text is emptied and the
  // earlier false verdict is withdrawn.
  view->falseToggle->isOn(false);
  EXPECT_EQ(toggle->GetCurrentAnswerAttempt().answer, "");
  EXPECT_FALSE(toggle->CurrentResult().has_value());
}

TEST_F(ToggleInputTest, PageChangesAndEditModeRecordNothing) {
  auto pages = Add<PagedGroup>("Pages");
  toggle = AddTo<InputElementToggleData>(std::shared_ptr<UIData>(pages), "Running?");
  Key({{toggle->id + "_1", "True"}, {toggle->id + "_2", "False"}});
  Ready(pages);
  auto* view = static_cast<InputElementToggleView*>(Ready(toggle));
  Listen(toggle->id);
  view->falseToggle->isOn(true);
  // This one event is the baseline. Everything below switches toggles from code, and the count
  // must still be 1 at the end.
  ASSERT_EQ(events.size(), 1u);
  pages->page = 2;
  // Page 2 has no answer yet, so both toggles go off even though page 1 was answered "False".
  toggle->ChangePage();
  EXPECT_FALSE(view->trueToggle->isOn());
  EXPECT_FALSE(view->falseToggle->isOn());
  // Showing the key switches a toggle on. If that were recorded, page 2 would gain an answer the
  // learner never gave; the last check makes sure its attempt has no status.
  SetEditMode(true);
  EXPECT_TRUE(view->falseToggle->isOn());  // page 2's key
  SetEditMode(false);
  EXPECT_FALSE(view->falseToggle->isOn());
  pages->page = 1;
  toggle->ChangePage();
  EXPECT_TRUE(view->falseToggle->isOn());
  EXPECT_EQ(events.size(), 1u);
  EXPECT_EQ(toggle->answerAttempts[0].answer, "False");
  EXPECT_FALSE(toggle->answerAttempts[1].answerStatus.has_value());
}

TEST_F(ToggleInputTest, GroupMarksTheRestFalseOnceTheTrueOptionsAreMarked) {
  struct Case {
    const char* name;
    std::vector<std::pair<size_t, bool>> marks;
    // The answer after each mark, with "?" for no status, "+" right, "-" wrong.
    std::vector<std::string> answers;
  };
  // The key "A,C" has two true options. After A and C are marked true, B is set to false and the
  // verdict is right. With B also marked true, the text still reads "A" and then "A,C", but the
  // verdict is wrong. Marking A false gives no verdict until C is marked, and then "C" is wrong.
  const std::vector<Case> cases = {
      {"A then C", {{0, true}, {2, true}}, {"A?", "A,C+"}},
      {"A, B, then C", {{0, true}, {1, true}, {2, true}}, {"A?", "A?", "A,C-"}},
      {"A false, B false, C true", {{0, false}, {1, false}, {2, true}}, {"?", "?", "C-"}},
  };
  for (const Case& c : cases) {
    events.clear();
    std::vector<std::string> recorded;
    InputElementToggleGroupView* view = Group({"A", "B", "C"}, "A,C");
    for (auto [row, value] : c.marks) {
      const size_t before = events.size();
      Mark(view, row, value);
      // At least one event is required, not exactly one, because a mark can also switch other
      // rows.
      ASSERT_GT(events.size(), before) << c.name;
      const auto status = group->CurrentResult();
      const std::string answer = group->GetCurrentAnswerAttempt().answer;
      recorded.push_back(answer + (!status ? "?" : *status ? "+" : "-"));
    }
    EXPECT_EQ(recorded, c.answers) << c.name;
  }
  // After "A then C" B was switched to "False".
  InputElementToggleGroupView* view = Group({"A", "B", "C"}, "A,C");
  Mark(view, 0, true);
  Mark(view, 2, true);
  EXPECT_TRUE(view->toggles[1]->falseToggle->isOn());
  // The whole group counts as one result, not one for each row.
  EXPECT_EQ(group->Result(), std::vector<bool>{true});
}

TEST_F(ToggleInputTest, GroupShowsNoNumberLabelOrFeedback) {
  InputElementToggleGroupView* view = Group({"Thermostat", "Gas valve"}, "Gas valve");
  EXPECT_FALSE(view->feedbackElement);
  EXPECT_FALSE(view->labelText);
  ASSERT_EQ(view->toggles.size(), 2u);
  EXPECT_EQ(view->toggles[0]->label->text(), "Thermostat");
  // Each row takes its expected value from the group's key: "Gas valve" is listed and so true,
  // "Thermostat" is not and so false.
  EXPECT_FALSE(view->toggles[0]->correctAnswer);
  EXPECT_TRUE(view->toggles[1]->correctAnswer);
  // An option added later gets its row; an existing one none.
  auto options = group->options();
  // The list is edited through its shared pointer and then handed back through the setter. It now
  // has four options but yields three rows, since the second "Thermostat" matches a row already
  // there.
  options->push_back("Thermostat");
  options->push_back("Pressure switch");
  group->options(options);
  EXPECT_EQ(view->toggles.size(), 3u);
}

TEST_F(ToggleInputTest, ShuffleOrdersADisplayCopyOnly) {
  // A fixed seed keeps the order the same on each run. Eight options have 40320 orders, one of
  // them the authored one, so an unseeded shuffle could now and then fail the check that the order
  // changed.
  engine::Random::Default().InitState(7);
  group = Add<InputElementToggleGroupData>("Which?");
  const std::vector<std::string> authored = {"A", "B", "C", "D", "E", "F", "G", "H"};
  group->options(std::make_shared<std::vector<std::string>>(authored));
  group->shuffle(true);
  auto* view = static_cast<InputElementToggleGroupView*>(Ready(group));
  std::vector<std::string> shown;
  for (const auto& row : view->toggles)
    shown.push_back(row->label->text());
  EXPECT_NE(shown, authored);
  EXPECT_EQ(*group->options(), authored);
  // The authored list is already sorted, so equality after sorting proves that the shuffle lost
  // and repeated nothing.
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, authored);

  // A single option has only one order, so shuffling cannot change it; the row must still appear.
  auto single = Add<InputElementToggleGroupData>("One");
  single->options(std::make_shared<std::vector<std::string>>(std::vector<std::string>{"A"}));
  single->shuffle(true);
  auto* one = static_cast<InputElementToggleGroupView*>(Ready(single));
  EXPECT_EQ(one->toggles.size(), 1u);
}

}  // namespace
}  // namespace Quorvanta::Tests
