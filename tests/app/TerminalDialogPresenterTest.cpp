// The program's terminal presenter lives in app/, in the program's own library.
#include <sstream>
#include <string>
#include <vector>

#include "app/LearnerSteps.h"
#include "app/TerminalDialogPresenter.h"
#include "engine/runtime/Player.h"
#include "engine/ui/builders/UIFactory.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/notifications/ResourceNotificationWindowData.h"
#include "resource_ui/notifications/ResourceNotificationWindowView.h"
#include "resource_ui/notifications/ResourceUINotificationsController.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogProgress.h"

namespace Quorvanta::Tests {
namespace {

using App::TerminalDialogPresenter;
using UI::DialogAlert;
using UI::DialogManager;

// Gives each test a scene with a DialogManager, one output stream and one list of pressed buttons.
// Both members outlive the presenters made in a test body, and both keep growing, so a test that
// loops over cases has to clear what it compares.
class TerminalDialogPresenterTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The manager is a component, so a scene object has to carry it before a test body calls its
    // static functions.
    engine::SceneObject::Create("MainUI")->AddComponent<DialogManager>();
  }
  // Opens an alert with two buttons whose callbacks record their own label. A test can then tell
  // from `pressed` which button an answer reached, and an empty list means that neither was
  // pressed.
  DialogAlert* OpenAlert(bool modal = false) {
    DialogAlert* alert = DialogManager::CreateAlert();
    alert->Initialize(
        "The download failed.\nCheck the network.", [this] { pressed.push_back("Retry"); }, "Retry",
        "Download Error", nullptr, [this] { pressed.push_back("Return Home"); }, "Return Home");
    modal ? alert->ShowModal() : alert->Show();
    return alert;
  }
  std::ostringstream out;
  std::vector<std::string> pressed;
};

TEST_F(TerminalDialogPresenterTest, PrintsEachOpenedDialogOnce) {
  TerminalDialogPresenter presenter(out, {}, nullptr);
  presenter.Attach();
  OpenAlert(true);
  // Three frames pass with the alert open, yet the text below holds it once. Nothing calls
  // PresentOpenDialogs here: the attached presenter does its work while the player runs.
  engine::Player::Run(3);
  EXPECT_EQ(out.str(),
            "[dialog] Download Error  (modal)\n"
            "  The download failed.\n"
            "  Check the network.\n"
            "  buttons:  [1] Retry  [2] Return Home\n");
  EXPECT_TRUE(pressed.empty()) << "without an answer the dialog stays open";
}

TEST_F(TerminalDialogPresenterTest, AnswersPickAButtonByNumberOrText) {
  struct Case {
    std::vector<std::string> answers;
    std::string input;
    std::vector<std::string> pressed;
  };
  // An answer matches a button by its number from 1 or by its text, ignoring case and outer
  // blanks, so " retry " presses "Retry". With no prepared answers a line is read from the input
  // instead. In the last case a wrong answer is used up without falling back to the "1" that waits
  // in the input.
  const std::vector<Case> cases = {
      {{"2"}, "", {"Return Home"}},
      {{" retry "}, "", {"Retry"}},
      {{}, "return home\n", {"Return Home"}},
      {{"3"}, "1\n", {}},  // no third button: the dialog stays open, the input is not read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    pressed.clear();
    std::istringstream input(c.input);
    TerminalDialogPresenter presenter(out, c.answers, &input);
    DialogAlert* alert = OpenAlert();
    presenter.PresentOpenDialogs();
    EXPECT_EQ(pressed, c.pressed);
    // A pressed button closes the alert, so it still shows exactly when nothing was pressed.
    EXPECT_EQ(alert->isShown(), c.pressed.empty());
  }
}

TEST_F(TerminalDialogPresenterTest, DialogWithoutButtonsTakesNoAnswer) {
  TerminalDialogPresenter presenter(out, {"1"}, nullptr);
  DialogAlert* plain = DialogManager::CreateAlert();
  plain->Initialize("", {}, "", "Notice", nullptr, {}, "");
  plain->ShowModal();
  presenter.PresentOpenDialogs();
  // The answer "1" was not spent on the dialog without buttons. It is still waiting when this
  // alert opens, and presses its first button.
  OpenAlert();
  presenter.PresentOpenDialogs();
  EXPECT_EQ(pressed, std::vector<std::string>{"Retry"});
  EXPECT_NE(out.str().find("[dialog] Notice  (modal)\n  (no buttons)\n"), std::string::npos);
  // The report keeps the answer of the dialog that took it, and none for the other.
  const auto report = presenter.Report();
  // Entries stand in the order the dialogs opened, so the notice is first. Its "answer" key is
  // absent, not null, unlike in the notifications' report.
  ASSERT_EQ(report.size(), 2u);
  EXPECT_FALSE(report[0].contains("answer"));
  EXPECT_EQ(report[1].value("answer", ""), "Retry");
}

TEST_F(TerminalDialogPresenterTest, EachKindIsPrintedAsAScreenShowsIt) {
  TerminalDialogPresenter presenter(out, {}, nullptr);
  DialogManager::ShowSimpleList({"Copy", "Paste"}, {}, "Edit", nullptr);
  // The flags give the starting ticks in row order: false leaves "Mains" open, true ticks "Meter".
  DialogManager::ShowCheckboxList(
      {"Mains", "Meter"}, {}, "OK", "Check", nullptr, {}, "",
      std::make_shared<std::vector<bool>>(std::vector<bool>{false, true}));
  // The last argument is the chosen row counted from 0, so 1 marks "B".
  DialogManager::ShowRadioList({"A", "B"}, {}, "OK", "Pick", nullptr, 1);
  // The text field starts out empty and is therefore invalid. That gives the error line under it
  // and the "(disabled)" mark on "Create", which keeps its number all the same, so "Cancel" stays
  // [2].
  UI::DialogPrompt::Fields fields{std::make_shared<UI::DialogPromptTextField>("Name"),
                                  std::make_shared<UI::DialogPromptCheckboxField>("Locked")};
  DialogManager::ShowPrompt(fields, "Create", "New Card", nullptr, {}, "Cancel");
  presenter.PresentOpenDialogs();
  EXPECT_EQ(out.str(),
            "[dialog] Edit\n"
            "  1. Copy\n"
            "  2. Paste\n"
            "[dialog] Check\n"
            "  [ ] Mains\n"
            "  [x] Meter\n"
            "  buttons:  [1] OK\n"
            "[dialog] Pick\n"
            "  ( ) A\n"
            "  (o) B\n"
            "  buttons:  [1] OK\n"
            "[dialog] New Card\n"
            "  Name: []\n"
            "    ! Can't be empty\n"
            "  [ ] Locked\n"
            "  buttons:  [1] Create (disabled)  [2] Cancel\n");
}

TEST_F(TerminalDialogPresenterTest, AnswersPickRowsAndFillPromptFields) {
  std::vector<std::string> got;
  struct Case {
    const char* name;
    std::vector<std::string> answers;
    std::vector<std::string> expected;
    bool staysOpen;
  };
  // Rows are numbered from 1 in an answer but from 0 in the callback, so "2" gives "row 1". A
  // simple list closes on the picked row, while checkbox and radio lists also need a button. After
  // "Meter" the answer "1" means the OK button and not the first row: the result is "01", with
  // "Mains" still unticked.
  const std::vector<Case> cases = {
      {"simple list by number", {"2"}, {"row 1"}, false},
      {"simple list by text", {"copy"}, {"row 0"}, false},
      {"prompt filled, then confirmed", {"name=Breaker", "Create"}, {"Breaker"}, false},
      {"prompt confirmed while invalid", {"Create"}, {}, true},
      // A field whose label has a blank in front (" More Info Text") is named without it.
      {"prompt with a padded label, filled by its name",
       {"more info=Hose first", "Create"},
       {"Hose first"},
       false},
      {"checkbox toggled, then confirmed", {"Meter", "1"}, {"01"}, false},
      {"radio row, then confirmed", {"B", "OK"}, {"radio 1"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    got.clear();
    TerminalDialogPresenter presenter(out, c.answers, nullptr);
    UI::MaterialDialog* dialog = nullptr;
    const std::string name = c.name;
    // The start of the case's name chooses the dialog to open, and any unknown start ends up as a
    // radio list. Renaming a case can therefore change what it tests.
    if (name.rfind("simple", 0) == 0) {
      dialog = DialogManager::ShowSimpleList(
          {"Copy", "Paste"}, [&](int32_t i) { got.push_back("row " + std::to_string(i)); });
    } else if (name.rfind("prompt", 0) == 0) {
      const char* label = name.find("padded") != std::string::npos ? " More Info" : "Name";
      dialog = DialogManager::ShowPrompt(
          label, [&](std::string t) { got.push_back(t); }, "Create", "New", nullptr, {}, "Cancel");
    } else if (name.rfind("checkbox", 0) == 0) {
      dialog = DialogManager::ShowCheckboxList({"Mains", "Meter"}, [&](DialogManager::Flags f) {
        got.push_back(std::string((*f)[0] ? "1" : "0") + ((*f)[1] ? "1" : "0"));
      });
    } else {
      dialog = DialogManager::ShowRadioList(
          {"A", "B"}, [&](int32_t i) { got.push_back("radio " + std::to_string(i)); });
    }
    // One call works through all the answers of a case, for instance filling the field and then
    // pressing "Create".
    presenter.PresentOpenDialogs();
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(dialog->isShown(), c.staysOpen);
    if (dialog->isShown()) dialog->Hide();  // the next presenter sees only its own dialog
  }
}

TEST_F(TerminalDialogPresenterTest, ToastsArePrintedOnceInOrder) {
  TerminalDialogPresenter presenter(out, {}, nullptr);
  DialogManager::ShowToast("Copied");
  presenter.PresentOpenDialogs();
  DialogManager::ShowToast("Pasted");
  presenter.PresentOpenDialogs();
  // Nothing new has been shown since the last call, so this one must add no output.
  presenter.PresentOpenDialogs();
  EXPECT_EQ(out.str(), "[toast] Copied\n[toast] Pasted\n");
}

TEST_F(TerminalDialogPresenterTest, TheReportListsEveryDialogWithItsLaidOutSize) {
  TerminalDialogPresenter presenter(out, {}, nullptr);
  presenter.Attach();
  OpenAlert(true);
  DialogManager::ShowSimpleList({"Copy"}, {});
  // The frames lay the dialogs out, which the size checks below depend on. Those sizes are lower
  // bounds, so longer text may make the alert larger without failing the test.
  engine::Player::Run(2);
  const auto report = presenter.Report();
  ASSERT_EQ(report.size(), 2u);
  EXPECT_EQ(report[0]["kind"], "alert");
  EXPECT_EQ(report[0]["title"], "Download Error");
  EXPECT_EQ(report[0]["body"], "The download failed.\nCheck the network.");
  EXPECT_EQ(report[0]["buttons"], (nlohmann::ordered_json{"Retry", "Return Home"}));
  EXPECT_EQ(report[0]["modal"], true);
  EXPECT_GE(report[0]["size"][0].get<float>(), 450.0f);
  EXPECT_GE(report[0]["size"][1].get<float>(), 150.0f);
  EXPECT_EQ(report[1]["kind"], "simple_list");
  EXPECT_EQ(report[1]["rows"], (nlohmann::ordered_json{"Copy"}));
  EXPECT_EQ(report[1]["modal"], false);
}

// The learner's answer step goes through the attached presenter to the newest dialog.
TEST_F(TerminalDialogPresenterTest, LearnerAnswerStepPressesAButtonOrRowOfTheNewestDialog) {
  const App::LearnerSteps::Kind* kind = App::LearnerSteps::Find("answer");
  ASSERT_NE(kind, nullptr);
  App::LearnerContext context;
  // The step advances the play through this callback, which here runs a single frame of the
  // player.
  context.frame = [] { engine::Player::Frame(); };
  // Runs the step as a script would: the bare argument first, then the whole step object that
  // holds it under "answer".
  const auto run = [&](const nlohmann::ordered_json& argument) {
    return kind->run(argument, {{"answer", argument}}, context);
  };
  // This has to come before Attach below, as it checks that the step fails when no presenter can
  // take the answer.
  EXPECT_FALSE(run("Retry").ok) << "no presenter attached";

  TerminalDialogPresenter presenter(out, {}, nullptr);
  presenter.Attach();
  const App::LearnerOutcome none = run("Retry");
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.result, "no dialog shows");

  struct Case {
    nlohmann::ordered_json answer;
    bool ok;
    std::vector<std::string> pressed;
  };
  // An answer may be text or a JSON number. 3 is past the two buttons, and true is refused rather
  // than taken as 1. A refused answer presses nothing and leaves the alert open.
  const std::vector<Case> cases = {
      {"return home", true, {"Return Home"}},
      {1, true, {"Retry"}},
      {"Cancel", false, {}},
      {3, false, {}},
      {true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.dump());
    pressed.clear();
    DialogAlert* alert = OpenAlert();
    const App::LearnerOutcome outcome = run(c.answer);
    EXPECT_EQ(outcome.ok, c.ok) << outcome.result;
    EXPECT_EQ(pressed, c.pressed);
    EXPECT_EQ(alert->isShown(), !c.ok);
    // A refused alert is put away so that the next case starts with its own alert alone.
    if (alert->isShown()) alert->Hide();
  }

  // A row of a list opened above an alert: the newest dialog takes the answer.
  OpenAlert();
  std::vector<int32_t> rows;
  DialogManager::ShowSimpleList({"Copy", "Paste"}, [&](int32_t i) { rows.push_back(i); });
  pressed.clear();
  EXPECT_TRUE(run("paste").ok);
  EXPECT_EQ(rows, std::vector<int32_t>{1});
  EXPECT_TRUE(pressed.empty()) << "the alert below keeps its buttons";
}

TEST_F(TerminalDialogPresenterTest, NotificationsArePrintedAtEachShowingAndTakeAButton) {
  engine::UIFactory::CreateCanvas()->sceneObject()->AddComponent<UI::ResourceUI::UIRootLoader>();
  auto* notifications = UI::ResourceUI::ResourceUINotificationsController::Instance();
  // Shows a notification with two choices and returns the view of the newest one. The callbacks
  // copy the pointer to a string literal, so they stay valid after `list` is gone.
  const auto show = [this, notifications] {
    UI::OptionDataList list;
    for (const char* choice : {"Off", "On"})
      list.options.push_back(std::make_shared<UI::OptionData>(
          choice, nullptr, engine::Delegate<>([this, choice] { pressed.push_back(choice); })));
    notifications->ShowResourceUINotification("switch", &list);
    return notifications->notifications.back()->notificationView();
  };
  struct Case {
    std::vector<std::string> answers;
    std::vector<std::string> pressed;
    bool open;
    const char* printed;
  };
  // "Cancel" is not among the options passed in, yet it is offered as the third button. It closes
  // the notification without running a callback, so `pressed` stays empty although the view is
  // hidden.
  const std::vector<Case> cases = {
      {{"2"}, {"On"}, false, "  pressed: On\n"},
      {{"off"}, {"Off"}, false, "  pressed: Off\n"},
      {{"Cancel"}, {}, false, "  pressed: Cancel\n"},
      {{"Maybe"}, {}, true, "  no button 'Maybe' on this notification; it stays open\n"},
      {{}, {}, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    // The whole output is compared below, so the text of the previous case has to go first.
    out.str("");
    pressed.clear();
    TerminalDialogPresenter presenter(out, c.answers, nullptr);
    auto* view = show();
    presenter.PresentOpenDialogs();
    presenter.PresentOpenDialogs();  // printed once per showing
    EXPECT_EQ(out.str(), std::string("[notification] Label\n"
                                     "  buttons:  [1] Off  [2] On  [3] Cancel\n") +
                             c.printed);
    EXPECT_EQ(pressed, c.pressed);
    EXPECT_EQ(view->isVisible, c.open);
    const auto report = presenter.NotificationsReport();
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0]["action_object"], "switch");
    // The answer is null only while the notification is still open. "Cancel" also leaves `pressed`
    // empty, but it counts as an answer, which is why `open` is part of the condition.
    EXPECT_EQ(report[0]["answer"].is_null(), c.pressed.empty() && c.open);
    view->Hide();
  }
}

// A progress dialog is reported with its body and what became of the work it waited for:
// done (the bar filled), failed (its error), closed (hidden before it filled) or running.
TEST_F(TerminalDialogPresenterTest, ProgressDialogsReportWhatBecameOfTheirWork) {
  TerminalDialogPresenter presenter(out, {}, nullptr);
  presenter.Attach();
  UI::DialogProgress* done = DialogManager::ShowProgressLinear("Saving...");
  UI::DialogProgress* failed = DialogManager::ShowProgressLinear("Sending...");
  UI::DialogProgress* closed = DialogManager::ShowProgressLinear("Loading...");
  DialogManager::ShowProgressLinear("Waiting...");
  // Two frames run while all four dialogs are still at work, and two more after three of them have
  // ended, so the attached presenter meets both stages.
  engine::Player::Run(2);
  done->Complete();
  failed->Error("No network", {}, "Try Again", {}, "Cancel");
  // The bar stops at 0.4 before the dialog is hidden, which makes it "closed" and not "done".
  closed->SetProgress(0.4f);
  closed->Hide();
  engine::Player::Run(2);
  const auto report = presenter.Report();
  ASSERT_EQ(report.size(), 4u);
  const std::vector<std::pair<std::string, std::string>> expected = {{"Saving...", "done"},
                                                                     {"No network", "failed"},
                                                                     {"Loading...", "closed"},
                                                                     {"Waiting...", "running"}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(report[i].value("kind", ""), "progress") << i;
    // The failed dialog keeps the body it opened with. For entry 1 the first string of the pair is
    // the error message, so the body is spelled out here.
    EXPECT_EQ(report[i].value("body", ""), i == 1 ? "Sending..." : expected[i].first) << i;
    EXPECT_EQ(report[i].value("state", ""), expected[i].second) << expected[i].first;
  }
  EXPECT_NE(out.str().find("[dialog] (no title)  (modal)\n  Saving...\n"), std::string::npos)
      << out.str();
}

}  // namespace
}  // namespace Quorvanta::Tests
