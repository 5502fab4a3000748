// The program's terminal presenter lives in app/, in the program's own library.
#include <sstream>
#include <string>
#include <vector>

#include "app/TerminalDialogPresenter.h"
#include "engine/runtime/Player.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::Tests {
namespace {

using App::TerminalDialogPresenter;
using UI::DialogAlert;
using UI::DialogManager;

class TerminalDialogPresenterTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::SceneObject::Create("MainUI")->AddComponent<DialogManager>();
  }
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
    EXPECT_EQ(alert->isShown(), c.pressed.empty());
  }
}

TEST_F(TerminalDialogPresenterTest, DialogWithoutButtonsTakesNoAnswer) {
  TerminalDialogPresenter presenter(out, {"1"}, nullptr);
  DialogAlert* plain = DialogManager::CreateAlert();
  plain->Initialize("", {}, "", "Notice", nullptr, {}, "");
  plain->ShowModal();
  presenter.PresentOpenDialogs();
  OpenAlert();
  presenter.PresentOpenDialogs();
  EXPECT_EQ(pressed, std::vector<std::string>{"Retry"});
  EXPECT_NE(out.str().find("[dialog] Notice  (modal)\n  (no buttons)\n"), std::string::npos);
}

}  // namespace
}  // namespace Quorvanta::Tests
