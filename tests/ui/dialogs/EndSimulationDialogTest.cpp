/*
 * Checks the dialogs that end a simulation: the question asked before leaving, the congratulation
 * after completion, and the feedback report. The alerts are modal, so they close through their
 * buttons and not through a click beside them. Cancelling leaves the JsonLoaderObject loaded,
 * while confirming starts an unload that runs over several frames and is watched through the
 * static unloading() flag. Tests that involve the loader switch Application::isPlaying on first
 * and off again at the end, because that state is global and would reach later tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scenario/JsonLoaderObject.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Find.h"
#include "tests/ui/dialogs/DialogFixture.h"
#include "ui/dialogs/DialogAlert.h"
#include "ui/dialogs/DialogFeedbackReport.h"
#include "ui/dialogs/EndSimulationDialog.h"
#include "ui/shell/SimulationMenuBar.h"

namespace Quorvanta::Tests {
namespace {

using UI::DialogAlert;

class EndSimulationDialogTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    // Virtual time makes the number of frames, not the speed of the machine, decide how far
    // animations and unloading get. It is set after the base SetUp so that it has the last word on
    // the clock.
    engine::Time::UseVirtualClock(0.05);
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i)
      Frame();
  }
};

TEST_F(EndSimulationDialogTest, TheAlertsShowTheirTextsAndButtonsModal) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing; a case
    // that needs local state would not convert to this type.
    DialogAlert* (*show)();
    std::string title, body, affirmative, dismissive, neutral;
  };
  const std::vector<Case> cases = {
      {"end", [] { return EndSimulationDialog::ShowReturnToMainUIAlert(); },
       "Do you want to End Simulation?",
       "Press \"End\" if you have completed this simulation and want to submit your score and "
       "return to the course page.",
       "End", "Cancel", ""},
      {"completed, cancel allowed",
       [] { return EndSimulationDialog::ShowCompletedScenarioAlert(true); }, "Congratulations!",
       "You have completed this activity!", "Back to the Course Page", "", "Cancel"},
      {"completed, no cancel",
       [] { return EndSimulationDialog::ShowCompletedScenarioAlert(false); }, "Congratulations!",
       "You have completed this activity!", "Back to the Course Page", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogAlert* alert = c.show();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->isShown());
    EXPECT_TRUE(alert->isModal);
    EXPECT_EQ(alert->titleText, c.title);
    EXPECT_EQ(alert->bodyText, c.body);
    EXPECT_EQ(alert->affirmativeButtonText, c.affirmative);
    EXPECT_EQ(alert->dismissiveButtonText, c.dismissive);
    EXPECT_EQ(alert->neutralButtonText, c.neutral);
    EXPECT_EQ(alert->iconImage, nullptr);
    int shownButtons = 0;
    // An alert may have no object at all for a button it does not use, so a null pointer counts as
    // not shown, just like an inactive object.
    for (auto* button : {alert->affirmativeButton.get(), alert->dismissiveButton.get(),
                         alert->neutralButton.get()})
      if (button != nullptr && button->activeSelf()) ++shownButtons;
    // The affirmative button is always expected, and each non-empty text adds one: the end
    // question gives 1 + 1 + 0 = 2, and completion without cancel gives 1 + 0 + 0 = 1.
    EXPECT_EQ(shownButtons, 1 + !c.dismissive.empty() + !c.neutral.empty());
    alert->OnBackgroundClick();
    EXPECT_TRUE(alert->isShown()) << "a press beside a modal alert does not close it";
    // A modal alert survives the background click, so it has to be hidden here or it would still
    // be open when the next case shows its own.
    alert->Hide();
  }
}

TEST_F(EndSimulationDialogTest, CancelReturnsToTheScenarioWithNothingChanged) {
  engine::Application::isPlaying(true);
  auto* loader =
      engine::SceneObject::Create("SceneLoader: s")->AddComponent<Json::JsonLoaderObject>();
  Frames(1);
  DialogAlert* end = EndSimulationDialog::ShowReturnToMainUIAlert();
  end->DismissiveButtonClicked();
  EXPECT_FALSE(end->isShown());
  EXPECT_FALSE(Json::JsonLoaderObject::unloading());
  // Comparing the instance as well as the flag rules out a loader that was already unloaded or
  // replaced by the time of the check.
  EXPECT_EQ(Json::JsonLoaderObject::Instance(), loader);

  DialogAlert* done = EndSimulationDialog::ShowCompletedScenarioAlert(true);
  // The completion alert carries its Cancel on the neutral button, whereas the end question uses
  // the dismissive one, so the two need different handlers.
  done->NeutralButtonClicked();
  EXPECT_FALSE(done->isShown()) << "its Cancel hides it";
  EXPECT_FALSE(Json::JsonLoaderObject::unloading());
  engine::Application::isPlaying(false);
}

TEST_F(EndSimulationDialogTest, TheHomeButtonAsksAndEndLeavesTheSimulation) {
  engine::Application::isPlaying(true);
  engine::SceneObject::Create("SceneLoader: s")->AddComponent<Json::JsonLoaderObject>();
  Frames(1);
  LmsUtilityButton* home = engine::SceneObject::Create("Home")->AddComponent<LmsUtilityButton>();
  home->ReturnToHome(true);
  DialogAlert* end = nullptr;
  // ReturnToHome hands back no dialog, so the test searches the scene for it. The isShown() filter
  // is needed because the search can also return alerts that are not on screen.
  for (DialogAlert* alert : engine::FindObjectsOfType<DialogAlert>(true))
    if (alert->isShown()) end = alert;
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->titleText, "Do you want to End Simulation?");
  end->AffirmativeButtonClicked();
  EXPECT_TRUE(Json::JsonLoaderObject::unloading());
  EXPECT_FALSE(end->isShown());
  // Unloading takes several frames. Waiting for it here lets it finish while isPlaying is still
  // true, and the limit of 200 keeps a stuck unload from hanging the run.
  engine::Player::RunUntil([] { return !Json::JsonLoaderObject::unloading(); }, 200);
  engine::Application::isPlaying(false);
}

TEST_F(EndSimulationDialogTest, AFeedbackReportIsAsTallAsItsPreferredHeightPlusItsTitle) {
  UI::DialogFeedbackReport* report = UI::DialogFeedbackReport::Create();
  ASSERT_NE(report, nullptr);
  report->Initialize("Correct: 4\nIncorrect: 1\nMissing: 0", {}, "OK", "Assessment failed", nullptr,
                     {}, "");
  // The colour is set after Initialize has filled in the title and before the report is shown, and
  // the last check confirms that showing and layout did not reset it.
  report->UpdateTitleColor(UI::StyleColor("Highlight 3"));
  report->ShowModal();
  Frames(1);
  const float titleHeight = report->title->GetComponent<engine::Text>()->preferredHeight();
  // Without this guard a title of height 0 would let the next check pass even if the report forgot
  // to add the title.
  ASSERT_GT(titleHeight, 0.0f);
  // For this report preferredHeight() leaves the title out, so the rectangle must be taller than
  // it by exactly the title's text height.
  EXPECT_FLOAT_EQ(report->rectTransform()->sizeDelta().y, report->preferredHeight() + titleHeight);
  EXPECT_FLOAT_EQ(report->rectTransform()->sizeDelta().x, report->preferredWidth());
  EXPECT_EQ(report->m_BodyText->text(), "Correct: 4\nIncorrect: 1\nMissing: 0");
  EXPECT_EQ(report->title->GetComponent<engine::Text>()->color(),
            UI::StyleColor("Highlight 3").GetColor());
}

}  // namespace
}  // namespace Quorvanta::Tests
