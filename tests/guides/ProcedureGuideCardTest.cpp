// Procedure-guide cards over the guide window record: choices, judging, recording and
// moving on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Find.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "guides/ProcedureGuideCardElementData.h"
#include "guides/ProcedureGuideWindowData.h"
#include "guides/procedure/ProcedureGuideModel.h"
#include "platform/Attempt.h"
#include "platform/LearningResource.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/ActionObjectPropertyData.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/guides/GuideTestFixture.h"
#include "ui/dialogs/DialogAlert.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::ProcedureGuideCardElementData;
using UI::ResourceUI::ProcedureGuideModel;
using UI::ResourceUI::ProcedureGuideWindowData;
using UI::ResourceUI::UIData;

// Walks the cards of a procedure guide by calling Answered on them and checks what is judged,
// recorded and sent. A test adds its cards under the window, names the target card in the answer
// key or in the call itself, and then initializes the window, which starts the guide unless the
// mode is assessment. Answered judges a choice at once, but the guide moves on with the next
// frame, so the tests run one frame before they expect a new current card.
class ProcedureGuideCardTest : public ProcedureGuideFixture {
 protected:
  void SetUp() override {
    ProcedureGuideFixture::SetUp();
    OpenWindow("training", "Troubleshooting guide");
  }
  // window -> fault ("Pressure switch stuck open" -> end, "Igniter failed", "Gas valve
  // failed"), the end card the target.
  void Build() {
    fault = Add(window, "What is the fault?", "");
    wrong = Add(fault, "Check the igniter", "Igniter failed");
    // The outer spaces and the tab are there on purpose: childAnswers drops the spaces at the ends
    // and turns the tab into three spaces. Being added second gives this card the correct index 1.
    end = Add(fault, "Replace the pressure switch", "  Pressure switch\tstuck open ");
    Add(fault, "Check the gas valve", "Gas valve failed");
    loader->answers.push_back({window->id, end->id});
    window->Initialize();
  }
  // Alerts can exist without being shown, so each is asked in turn; the title is empty when none
  // is up.
  std::string ShownAlertTitle() {
    for (UI::DialogAlert* alert : engine::FindObjectsOfType<UI::DialogAlert>()) {
      if (alert->isShown()) return alert->titleText;
    }
    return {};
  }

  Card fault, wrong, end;
};

TEST_F(ProcedureGuideCardTest, AWrongFirstAnswerStaysWrongWhenTheRightOneMovesOn) {
  Build();
  ASSERT_EQ(ProcedureGuideWindowData::window(), window);
  EXPECT_EQ(ProcedureGuideModel::Get().currentCard(), fault);
  EXPECT_EQ(fault->childAnswers(),
            (std::vector<std::string>{"Igniter failed", "Pressure switch   stuck open",
                                      "Gas valve failed"}));
  EXPECT_EQ(fault->correctAnswerIndex(), 1);
  EXPECT_TRUE(fault->isCorrectPath());
  EXPECT_FALSE(wrong->isCorrectPath());
  EXPECT_EQ(fault->stepNumber, 1);
  EXPECT_EQ(end->stepNumber, 2);
  EXPECT_TRUE(fault->buttonsEnabled);

  fault->Answered(std::string("Igniter failed"));
  engine::Player::Run(1);
  EXPECT_EQ(ProcedureGuideModel::Get().currentCard(), fault) << "a wrong answer stays";
  ASSERT_NE(resource->attempt, nullptr);
  // One of the two cards on the path has been answered, 1 / 2 = 0.5, and it was answered wrongly,
  // so the score is 0.
  EXPECT_FLOAT_EQ(resource->attempt->percent_complete, 0.5f);
  EXPECT_FLOAT_EQ(resource->attempt->score, 0.0f);

  fault->Answered(1);
  EXPECT_FALSE(fault->buttonsEnabled);
  EXPECT_EQ(ProcedureGuideModel::Get().currentCard(), fault) << "moves on after the frame";
  EXPECT_EQ(fault->GetCurrentAnswerAttempt().answer, "Pressure switch   stuck open");
  engine::Player::Run(1);
  EXPECT_EQ(ProcedureGuideModel::Get().currentCard(), end);
  // The second answer replaced the text but not the status, which the first answer had already
  // fixed.
  EXPECT_EQ(fault->GetCurrentAnswerAttempt().answerStatus, false);

  // An end card has no choices; -1 finishes it and is recorded as "Finish".
  end->Answered(-1);
  engine::Player::Run(1);
  EXPECT_EQ(end->GetCurrentAnswerAttempt().answer, "Finish");
  EXPECT_EQ(end->GetCurrentAnswerAttempt().answerStatus, true);
  // Both cards are answered, 2 / 2 = 1, and one of them was right the first time, 1 / 2 = 0.5. The
  // congratulation comes with completion and does not need a full score.
  EXPECT_FLOAT_EQ(resource->attempt->percent_complete, 1.0f);
  EXPECT_FLOAT_EQ(resource->attempt->score, 0.5f);
  EXPECT_EQ(ShownAlertTitle(), "Congratulations!");
}

TEST_F(ProcedureGuideCardTest, ChoicesThatAreNoAnswerRecordNothing) {
  Build();
  for (const std::string text : {"", "Blower failed"}) {
    SCOPED_TRACE(text);
    fault->Answered(text);
    // A missing status, unlike false, means that nothing has been judged.
    EXPECT_FALSE(fault->GetCurrentAnswerAttempt().answerStatus.has_value());
    EXPECT_EQ(ProcedureGuideModel::Get().currentCard(), fault);
  }
}

TEST_F(ProcedureGuideCardTest, UnmetActionGoalsMakeEvenTheRightAnswerWrong) {
  fault = Add(window, "Close the gas valve, then: is it closed?", "");
  end = Add(fault, "Done", "Yes");
  // Nothing in this test closes the valve, so the goal stays unmet to the end.
  fault->actionObject(
      std::make_shared<UI::ResourceUI::ActionObjectPropertyData>("Gas Valve", "Closed"));
  loader->answers.push_back({window->id, end->id});
  window->Initialize();
  ASSERT_EQ(ProcedureGuideModel::Get().currentCard(), fault);
  EXPECT_FALSE(fault->buttonsEnabled) << "training: the controls wait for the goals";

  // Index 0 is the target's own answer, so the false status below comes from the unmet goal alone.
  fault->Answered(0);
  engine::Player::Run(1);
  EXPECT_EQ(fault->GetCurrentAnswerAttempt().answerStatus, false);
  EXPECT_FALSE(fault->buttonsEnabled);
  EXPECT_EQ(ProcedureGuideModel::Get().currentCard(), fault);
}

TEST_F(ProcedureGuideCardTest, AssessmentModeStartsNoGuideAndSendsNoAttempt) {
  // Changed before Build, because the Initialize call in there decides whether a guide starts.
  resource->level_mode = "assessment";
  Build();
  EXPECT_EQ(ProcedureGuideWindowData::window(), nullptr);
  EXPECT_EQ(ProcedureGuideModel::Get().currentCard(), nullptr);
  window->UpdateAttempt();
  EXPECT_EQ(resource->attempt, nullptr);
}

TEST_F(ProcedureGuideCardTest, AnElementStartReportsToItsCallerOnly) {
  fault = Add(window, "What is the fault?", "");
  end = Add(fault, "Replace the pressure switch", "Pressure switch stuck open");
  std::vector<std::string> ended;
  auto onDone = [&ended](float, const std::string& id) { ended.push_back(id); };
  // The target comes with the call, so no answer key is needed, and the result goes to the
  // callback instead of into an attempt.
  ASSERT_TRUE(window->Initialize(end->id, onDone));
  EXPECT_FALSE(window->Initialize(end->id, onDone)) << "one guide at a time";
  fault->Answered(0);
  engine::Player::Run(1);
  end->Answered(-1);
  engine::Player::Run(1);
  EXPECT_EQ(ended, std::vector<std::string>{end->id});
  EXPECT_EQ(ProcedureGuideWindowData::window(), nullptr);
  EXPECT_EQ(resource->attempt, nullptr);
  EXPECT_TRUE(window->Initialize(end->id, onDone)) << "free again after the end";
}

TEST_F(ProcedureGuideCardTest, TheCorrectIndexCountsOnlyChildrenThatCarryAnAnswer) {
  fault = Add(window, "What is the fault?", "");
  // This card has no answer and takes no place among the choices, so the target is child 2 but
  // choice 1. An index that counted children would give 2, past the last choice.
  Add(fault, "Read the wiring note", "");
  wrong = Add(fault, "Check the igniter", "Igniter failed");
  end = Add(fault, "Replace the pressure switch", "Pressure switch stuck open");
  loader->answers.push_back({window->id, end->id});
  window->Initialize();

  ASSERT_EQ(fault->childAnswers(),
            (std::vector<std::string>{"Igniter failed", "Pressure switch stuck open"}));
  EXPECT_EQ(fault->correctAnswerIndex(), 1) << "the second choice, the third child";

  fault->Answered(std::string("Pressure switch stuck open"));
  EXPECT_EQ(fault->GetCurrentAnswerAttempt().answerStatus, true);
  engine::Player::Run(1);
  EXPECT_EQ(ProcedureGuideModel::Get().currentCard(), end);
}

}  // namespace
}  // namespace Quorvanta::Tests
