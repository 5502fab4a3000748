/*
 * Checks when the feedback element shows its right or wrong mark and when it offers its submit
 * button. The outcome depends on the mode of the current learning resource, on the result, and on
 * whether a submitted value is given. Tests set the mode, call UpdateFeedback and let the fades
 * finish before they look at visibility, since marks and button appear by changing alpha. The
 * current resource is shared static state, so it is cleared after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Player.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "interaction/AnswerAttempt.h"
#include "platform/AdminController.h"
#include "platform/LearningResource.h"
#include "resource_ui/elements/inputs/FeedbackElement.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::UI::ResourceUI {
namespace {

using InteractionSystem::AnswerAttempt;

class FeedbackElementTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    canvas = engine::UIFactory::CreateCanvas();
    feedback = FeedbackElement::Create(canvas->transform());
    // Gives the new element one run before a test changes it. The last test covers an element that
    // gets no such chance.
    engine::Player::Run(1);
  }
  void TearDown() override {
    ActivityController::currentLearningResource().reset();
    EngineTest::TearDown();
  }
  // A null mode stands for having no current resource at all. Changing the mode does not refresh
  // the element by itself, so tests call UpdateFeedback afterwards.
  static void Mode(const char* mode) {
    if (mode == nullptr) {
      ActivityController::currentLearningResource().reset();
      return;
    }
    auto resource = std::make_shared<WebPlatform::LearningResource>();
    resource->level_mode = mode;
    ActivityController::currentLearningResource() = resource;
  }
  // Runs long enough for the fades to end. Shown needs this, because an alpha caught in mid-fade
  // can lie on either side of 0.5.
  void Settle() { engine::Player::Run(30); }
  bool Shown(const engine::CanvasGroup* group) const { return group->alpha() > 0.5f; }

  engine::Canvas* canvas = nullptr;
  FeedbackElement* feedback = nullptr;
};

TEST_F(FeedbackElementTest, WithoutAttemptTheSubmitButtonShowsOnlyInChallenge) {
  struct Case {
    const char* mode;
    bool submitShown;
  };
  for (const Case& c : std::vector<Case>{
           {"challenge", true}, {"training", false}, {"assessment", false}, {nullptr, false}}) {
    Mode(c.mode);
    feedback->UpdateFeedback(nullptr);
    Settle();
    // Gives the case without a mode a readable name in failure messages.
    const char* name = c.mode ? c.mode : "no resource";
    EXPECT_FALSE(Shown(feedback->correct.get())) << name;
    EXPECT_FALSE(Shown(feedback->incorrect.get())) << name;
    EXPECT_EQ(Shown(feedback->submitButton.get()), c.submitShown) << name;
    // Visibility and clickability are checked together: a button faded out must not take clicks
    // either.
    EXPECT_EQ(feedback->submitButton->interactable(), c.submitShown) << name;
    EXPECT_FALSE(feedback->submitted()) << name;
  }
}

TEST_F(FeedbackElementTest, ChallengeWaitsForTheSubmitButton) {
  Mode("challenge");
  AnswerAttempt attempt("E");
  // The answer is right but not yet submitted, so in challenge mode the mark must stay hidden.
  attempt.UpdateAnswer("24", true, false);
  int submits = 0;
  feedback->onSubmit = [&] {
    ++submits;
    // The element already counts as submitted when the callback runs, so a handler may rely on it.
    EXPECT_TRUE(feedback->submitted());
  };
  feedback->UpdateFeedback(&attempt);
  Settle();
  EXPECT_FALSE(Shown(feedback->correct.get()));
  EXPECT_TRUE(Shown(feedback->submitButton.get()));
  EXPECT_TRUE(feedback->submitButton->interactable());
  // The button's click submits.
  feedback->submitButton->sceneObject()->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_EQ(submits, 1);
  // The click sets only the element's own state. The attempt belongs to the caller, so the test
  // marks it submitted and passes it in again, as the owner of the attempt would have to.
  attempt.submitted = true;
  feedback->UpdateFeedback(&attempt);
  Settle();
  EXPECT_TRUE(Shown(feedback->correct.get()));
  EXPECT_FALSE(Shown(feedback->submitButton.get()));
  EXPECT_FALSE(feedback->submitButton->interactable());
  // A reset takes the marks away and offers the button again, unsubmitted.
  feedback->Reset();
  Settle();
  EXPECT_FALSE(Shown(feedback->correct.get()));
  EXPECT_TRUE(Shown(feedback->submitButton.get()));
  EXPECT_FALSE(feedback->submitted());
}

TEST_F(FeedbackElementTest, TrainingMarksOnlyWhenNoSubmittedValueIsGiven) {
  Mode("training");
  AnswerAttempt attempt("E");
  attempt.UpdateAnswer("12", false, false);
  feedback->UpdateFeedback(&attempt);
  Settle();
  EXPECT_FALSE(feedback->submitted());
  EXPECT_FALSE(Shown(feedback->incorrect.get()));
  // The attempt above carried an explicit "not submitted", which is respected. With no submitted
  // value given, training treats the answer as submitted and shows the mark at once.
  feedback->UpdateFeedback(false, std::nullopt);
  Settle();
  EXPECT_TRUE(feedback->submitted());
  EXPECT_TRUE(Shown(feedback->incorrect.get()));
  EXPECT_FALSE(Shown(feedback->correct.get()));
}

TEST_F(FeedbackElementTest, WithoutTheSubmitRequirementEveryModeMarks) {
  for (const char* mode : {"challenge", "training", "assessment"}) {
    Mode(mode);
    feedback->RequiresSubmit(false);
    feedback->UpdateFeedback(true, std::nullopt);
    Settle();
    EXPECT_TRUE(Shown(feedback->correct.get())) << mode;
    EXPECT_FALSE(Shown(feedback->submitButton.get())) << mode;
    EXPECT_TRUE(feedback->submitted()) << mode;
    // With neither a result nor a submitted value the mark goes away. The button stays hidden even
    // in challenge, where it would show if submitting were required.
    feedback->UpdateFeedback(std::nullopt, std::nullopt);
    Settle();
    EXPECT_FALSE(Shown(feedback->submitButton.get())) << mode;
    EXPECT_FALSE(Shown(feedback->correct.get())) << mode;
  }
}

TEST_F(FeedbackElementTest, TheSameStatusAgainStartsOnlyASubmitFade) {
  Mode("training");
  feedback->UpdateFeedback(true, true);
  Settle();
  // The fade ids are copied before the second call, so a changed id reveals that a new fade was
  // started.
  const int32_t correctFade = feedback->correctFade;
  const int32_t submitFade = feedback->submitFade;
  ASSERT_NE(correctFade, 0);
  feedback->UpdateFeedback(true, true);
  EXPECT_EQ(feedback->correctFade, correctFade);
  EXPECT_NE(feedback->submitFade, submitFade);
  // There is no Settle before this check, because the fade must still be running.
  EXPECT_TRUE(engine::TweenManager::Instance().IsTweening(feedback->submitFade));
}

TEST_F(FeedbackElementTest, HiddenWhileAuthorsEdit) {
  Mode("training");
  feedback->UpdateFeedback(true, true);
  Settle();
  AdminController::Instance()->SetAdminMode(true);
  // The whole object is switched off, not faded, so the mark keeps its alpha and is visible again
  // without another update.
  EXPECT_FALSE(feedback->sceneObject()->activeSelf());
  AdminController::Instance()->SetAdminMode(false);
  EXPECT_TRUE(feedback->sceneObject()->activeSelf());
  EXPECT_TRUE(Shown(feedback->correct.get()));
}

TEST_F(FeedbackElementTest, DelayedResetWaitsThenResets) {
  Mode("challenge");
  feedback->UpdateFeedback(true, true);
  Settle();
  feedback->StartRoutine(feedback->DelayedReset(0.5f));
  // The routine advances only while the player runs. This short run stays inside the half second,
  // and the next one goes past it and also leaves time for the mark to fade out.
  engine::Player::Run(3);
  EXPECT_TRUE(feedback->submitted());
  engine::Player::Run(60);
  EXPECT_FALSE(feedback->submitted());
  EXPECT_FALSE(Shown(feedback->correct.get()));
}

}  // namespace
}  // namespace Quorvanta::UI::ResourceUI

namespace Quorvanta::UI::ResourceUI {
namespace {

TEST_F(FeedbackElementTest, AnElementMadeAsleepBindsOnFirstUse) {
  engine::SceneObject* parent = engine::UIFactory::CreateUIObject("Hidden", canvas->transform());
  // The parent is switched off before the element is created, so the element cannot wake up first.
  // UpdateFeedback has to find the mark and the button itself.
  parent->SetActive(false);
  FeedbackElement* asleep = FeedbackElement::Create(parent->transform());
  asleep->UpdateFeedback(true, true);
  ASSERT_TRUE(asleep->correct);
  ASSERT_TRUE(asleep->submitButton);
  parent->SetActive(true);
  engine::Player::Run(30);
  // The state given while asleep must survive waking: the mark ends almost fully visible, a
  // stricter bound than the 0.5 in Shown.
  EXPECT_GT(asleep->correct->alpha(), 0.9f);
}

}  // namespace
}  // namespace Quorvanta::UI::ResourceUI
