// The guide's top bar: the current card's answer controls, their colours and their wait.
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
#include "guides/ProcedureGuideTopBar.h"
#include "guides/ProcedureGuideWindowData.h"
#include "guides/procedure/ProcedureGuideModel.h"
#include "guides/tours/InteractionHelperController.h"
#include "platform/LearningResource.h"
#include "resource_ui/UIRootLoader.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/guides/GuideTestFixture.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::ProcedureGuideCardElementData;
using UI::ResourceUI::ProcedureGuideModel;
using UI::ResourceUI::ProcedureGuideTopBar;
using UI::ResourceUI::ProcedureGuideWindowData;
using UI::ResourceUI::UIData;

class GuideTopBarTest : public ProcedureGuideFixture {
 protected:
  void SetUp() override {
    ProcedureGuideFixture::SetUp();
    InteractionHelperController::queue().clear();
  }
  // A guide whose first card has `answers` choices, the right one at `right`.
  ProcedureGuideTopBar* Start(const std::string& mode, size_t answers, size_t right) {
    OpenWindow(mode, "Guide");
    first = Add(window, "What is the fault?", "");
    for (size_t i = 0; i < answers; ++i) {
      Card child = Add(first, "Card " + std::to_string(i), "Answer " + std::to_string(i));
      if (i == right) target = child;
    }
    loader->answers = {{window->id, target->id}};
    window->Initialize();
    window->Draw(canvas->transform(), true);
    return ProcedureGuideWindowData::topBar().get();
  }

  Card first, target;
};

TEST_F(GuideTopBarTest, TwoAnswersMarkTheRightOneOutsideChallengeMode) {
  struct Case {
    const char* mode;
    const char* first;
    const char* second;
  };
  for (const Case& c : {Case{"training", "Primary 1", "Highlight 1"},
                        Case{"challenge", "Primary 1", "Primary 1"}}) {
    SCOPED_TRACE(c.mode);
    TearDown();
    SetUp();
    ProcedureGuideTopBar* bar = Start(c.mode, 2, 1);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->answerButton1Color, c.first);
    EXPECT_EQ(bar->answerButton2Color, c.second);
    EXPECT_EQ(bar->answerButton1()->text->text(), "Answer 0");
    EXPECT_EQ(bar->answerButton2()->text->text(), "Answer 1");
    EXPECT_FALSE(bar->answerDropdown()->sceneObject()->activeSelf());
    EXPECT_EQ(bar->questionText()->text(), "What is the fault?");
    EXPECT_EQ(bar->numberText()->text(), "1");
  }
}

TEST_F(GuideTopBarTest, FourAnswersUseTheDropdownHighlightedInTrainingOnly) {
  for (const std::string mode : {"training", "challenge"}) {
    SCOPED_TRACE(mode);
    TearDown();
    SetUp();
    ProcedureGuideTopBar* bar = Start(mode, 4, 2);
    EXPECT_TRUE(bar->answerDropdown()->sceneObject()->activeSelf());
    EXPECT_FALSE(bar->answerButton1()->sceneObject()->activeSelf());
    EXPECT_EQ(bar->dropdownAnswers,
              (std::vector<std::string>{"Answer 0", "Answer 1", "Answer 2", "Answer 3"}));
    EXPECT_EQ(bar->highlightedOption, mode == "training" ? 2 : -1);
  }
}

TEST_F(GuideTopBarTest, ControlsWaitHalfASecondAfterEachCardAndAnEndCardOffersFinish) {
  ProcedureGuideTopBar* bar = Start("training", 2, 0);
  EXPECT_EQ(InteractionHelperController::queue().size(), 2u) << "both tours requested";
  EXPECT_FALSE(bar->buttonsLoaded);
  EXPECT_FALSE(bar->answerButton1()->interactable());
  engine::Player::Run(20);
  EXPECT_FALSE(bar->buttonsLoaded) << "a third of a second";
  engine::Player::Run(20);
  EXPECT_TRUE(bar->buttonsLoaded);
  EXPECT_TRUE(bar->answerButton1()->interactable());

  ASSERT_TRUE(bar->Choose("Answer 0"));
  engine::Player::Run(1);
  ASSERT_EQ(ProcedureGuideModel::Get().currentCard(), target);
  EXPECT_FALSE(bar->buttonsLoaded);
  EXPECT_EQ(bar->answerButton1()->text->text(), "Finish");
  EXPECT_EQ(bar->answerButton1Color, "Highlight 1");
  EXPECT_FALSE(bar->answerButton2()->sceneObject()->activeSelf());
  EXPECT_FALSE(bar->Choose("Finish")) << "not usable yet";
  engine::Player::Run(40);
  EXPECT_TRUE(bar->Choose("Finish"));
  engine::Player::Run(1);
  EXPECT_TRUE(ProcedureGuideModel::Get().state().ended);
}

TEST_F(GuideTopBarTest, AssessmentModeDrawsNoBar) {
  EXPECT_EQ(Start("assessment", 2, 0), nullptr);
}

}  // namespace
}  // namespace Quorvanta::Tests
