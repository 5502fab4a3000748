/*
 * Feeds state changes and finishes of three steps into the assessment controller and checks the
 * attempt it builds, a score with a JSON list of answers. SetAssessmentParameter wires either one
 * target, as an id with an optional state, or a list behind the ARRAY: prefix, and has to run
 * before the moves that should count. A single target scores in fixed steps for right and wrong
 * fixes, while a list scores 0 or 1. Results go to the current resource's attempt unless the
 * caller hands one in. That resource is static state, so the fixture sets it and clears it for
 * each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "interaction/ActionObject.h"
#include "interaction/ActionObjectController.h"
#include "platform/Attempt.h"
#include "platform/LearningResource.h"
#include "tests/interaction/InteractionTestSupport.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

using Controller = ActionObjectController;

// Three steps in an assessment: the pressure switch to replace (the fix), the igniter and
// the inducer (wrong fixes); every attempt the controller sends is written down.
class AssessmentScoringTest : public InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    resource = std::make_shared<WebPlatform::LearningResource>();
    resource->id = "lr-test";
    resource->level_mode = "assessment";
    ActivityController::currentLearningResource() = resource;
    controller = engine::SceneObject::Create("Controller")->AddComponent<Controller>();
    target = Step("PressureSwitch", "pressure-switch");
    igniter = Step("Igniter", "igniter");
    inducer = Step("Inducer", "inducer");
  }
  void TearDown() override {
    ActivityController::currentLearningResource() = nullptr;
    InteractionTest::TearDown();
  }
  ActionObject* Step(const std::string& name, const std::string& id) {
    auto* step = Make<ActionObject>(name);
    step->id = id;
    // State name and feedback differ on purpose: answers for a single target carry the state name,
    // such as "Replace", while the list form carries the feedback, such as "PressureSwitch
    // replaced".
    AddState(step, "Installed")->feedback = name + " installed";
    AddState(step, "Replace")->feedback = name + " replaced";
    // The starting state is entered before any wiring, so it is never scored as a fix, and a later
    // move to Replace is a real change.
    step->changeState("Installed");
    return step;
  }
  // The attempts sent since the last call, as (score, answers).
  std::vector<std::pair<float, std::string>> Sent() {
    std::vector<std::pair<float, std::string>> out;
    // A new report is recognised by a new attempt object, not by a changed score. Several reports
    // between two calls collapse into the last one, so call this after each step that should be
    // counted.
    if (resource->attempt && resource->attempt != last) {
      out.emplace_back(resource->attempt->score, resource->attempt->answers);
      EXPECT_EQ(resource->attempt->percent_complete, resource->attempt->score);
    }
    last = resource->attempt;
    return out;
  }
  // Returns -1 when there is no attempt, which keeps that case apart from a real score of 0.
  float Score() { return resource->attempt ? resource->attempt->score : -1.0f; }

  std::shared_ptr<WebPlatform::LearningResource> resource;
  std::shared_ptr<WebPlatform::Attempt> last;
  Controller* controller = nullptr;
  ActionObject* target = nullptr;
  ActionObject* igniter = nullptr;
  ActionObject* inducer = nullptr;
};

TEST_F(AssessmentScoringTest, WiringReportsZeroWithOneOpenAnswer) {
  // Wiring alone already sends an attempt. The target's expected answer is listed at once, with a
  // null status that means it is still open.
  controller->SetAssessmentParameter(nullptr, "pressure-switch,Replace");
  EXPECT_EQ(Sent(),
            (std::vector<std::pair<float, std::string>>{
                {0.0f, R"([{"id":"PressureSwitch","answer":"Replace","answerStatus":null}])"}}));
}

TEST_F(AssessmentScoringTest, AWrongFixThenTheRightOneScores032Then065) {
  controller->SetAssessmentParameter(nullptr, "pressure-switch,Replace");
  Sent();
  igniter->changeState("Replace");
  EXPECT_FLOAT_EQ(Score(), 0.32f);
  EXPECT_EQ(resource->attempt->answers,
            R"([{"id":"PressureSwitch","answer":"Replace","answerStatus":null},)"
            R"({"id":"Igniter","answer":"Replace","answerStatus":false}])");
  // The target's entry turns from null to true in place, so it stays ahead of the igniter's
  // although it was answered later. The score rises from 0.32 to 0.65.
  target->changeState("Replace");
  EXPECT_FLOAT_EQ(Score(), 0.65f);
  EXPECT_EQ(resource->attempt->answers,
            R"([{"id":"PressureSwitch","answer":"Replace","answerStatus":true},)"
            R"({"id":"Igniter","answer":"Replace","answerStatus":false}])");
}

TEST_F(AssessmentScoringTest, TheRightFixAloneScores099AndOnlyOnce) {
  controller->SetAssessmentParameter(nullptr, "pressure-switch,Replace");
  Sent();
  target->changeState("Replace");
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_FLOAT_EQ(Score(), 0.99f);
  // Leaving the right state takes no credit away, and entering it again sends no second report.
  target->changeState("Installed");
  target->changeState("Replace");
  EXPECT_TRUE(Sent().empty());
  // A wrong fix after the right one still deducts.
  igniter->changeState("Replace");
  // The order of the fixes does not matter: 0.99 drops to 0.65, the same result as a wrong fix
  // followed by the right one.
  EXPECT_FLOAT_EQ(Score(), 0.65f);
}

TEST_F(AssessmentScoringTest, TwoWrongFixesDeductOnceButReportTwice) {
  controller->SetAssessmentParameter(nullptr, "pressure-switch,Replace");
  Sent();
  igniter->changeState("Replace");
  ASSERT_EQ(Sent().size(), 1u);
  // A wrong fix on another object adds its answer and sends a new attempt, but the deduction was
  // already taken, so the score stays at 0.32.
  inducer->changeState("Replace");
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_FLOAT_EQ(Score(), 0.32f);
  igniter->changeState("Installed");
  igniter->changeState("Replace");
  EXPECT_FLOAT_EQ(Score(), 0.32f);
  // One wrong answer per object.
  EXPECT_EQ(resource->attempt->answers,
            R"([{"id":"PressureSwitch","answer":"Replace","answerStatus":null},)"
            R"({"id":"Igniter","answer":"Replace","answerStatus":false},)"
            R"({"id":"Inducer","answer":"Replace","answerStatus":false}])");
}

TEST_F(AssessmentScoringTest, ATargetWithoutAStateIsCreditedByItsFinish) {
  // With no state named, there is no state change to wait for. The finish of the target earns the
  // credit, and its answer text stays empty.
  controller->SetAssessmentParameter(nullptr, "pressure-switch");
  EXPECT_FLOAT_EQ(Score(), 0.0f);
  target->OnFinish();
  EXPECT_FLOAT_EQ(Score(), 0.99f);
  EXPECT_EQ(resource->attempt->answers,
            R"([{"id":"PressureSwitch","answer":"","answerStatus":true}])");
}

TEST_F(AssessmentScoringTest, BadTargetsWireNothing) {
  // An id that matches no step and a state the step does not have are both refused before anything
  // is reported, so not even the opening attempt with score 0 appears.
  for (const std::string value : {"", "no-such-step,Replace", "pressure-switch,Melted"}) {
    controller->SetAssessmentParameter(nullptr, value);
    EXPECT_EQ(resource->attempt, nullptr) << value;
  }
  // Since nothing was wired, a move that would otherwise count as a wrong fix produces no attempt
  // either.
  igniter->changeState("Replace");
  EXPECT_EQ(resource->attempt, nullptr);
}

TEST_F(AssessmentScoringTest, OutsideAssessmentNothingIsScored) {
  // The mode is switched before wiring, so even the opening report is held back.
  resource->level_mode = "training";
  controller->SetAssessmentParameter(nullptr, "pressure-switch,Replace");
  target->changeState("Replace");
  EXPECT_EQ(resource->attempt, nullptr);
}

TEST_F(AssessmentScoringTest, AHandedInAttemptReceivesTheResults) {
  auto attempt = std::make_shared<WebPlatform::Attempt>();
  controller->SetAssessmentParameter(attempt, "pressure-switch,Replace");
  target->changeState("Replace");
  EXPECT_FLOAT_EQ(attempt->score, 0.99f);
  EXPECT_FLOAT_EQ(attempt->percent_complete, 0.99f);
  // The handed-in object is filled in place and the resource does not get an attempt of its own.
  EXPECT_EQ(resource->attempt, nullptr);
}

TEST_F(AssessmentScoringTest, ATwoCharacterValueIsASingleTarget) {
  // Two characters are fewer than the six of the ARRAY: prefix, so the test for the list form must
  // cope with a value shorter than the prefix.
  target->id = "ps";
  controller->SetAssessmentParameter(nullptr, "ps");
  EXPECT_FALSE(controller->multipleActionAssessment);
  EXPECT_EQ(controller->assessmentId, "ps");
}

TEST_F(AssessmentScoringTest, TheListFormIsAllOrNothing) {
  // The list is read in pairs of id and state: pressure-switch with Replace, igniter with
  // Installed. One of the two already holds, but there is no partial credit, so the score starts
  // at 0.
  controller->SetAssessmentParameter(nullptr, "ARRAY:pressure-switch,Replace,igniter,Installed");
  EXPECT_FLOAT_EQ(Score(), 0.0f);
  // The igniter is in its listed state already; the marker ends the list.
  EXPECT_EQ(resource->attempt->answers,
            R"([{"id":"PressureSwitch","answer":"PressureSwitch replaced","answerStatus":null},)"
            R"({"id":"Igniter","answer":"Igniter installed","answerStatus":true},)"
            R"({"multipleActionAssessment":true}])");
  target->changeState("Replace");
  controller->AssessmentActionComplete(target);
  EXPECT_FLOAT_EQ(Score(), 1.0f);
  // An unlisted pair spoils the result for good.
  inducer->changeState("Replace");
  // The inducer is not in the list, so its state is recorded as incorrect. Putting it back to
  // Installed does not remove the record, which keeps the score at 0 although both listed pairs
  // hold.
  controller->AssessmentActionComplete(inducer);
  EXPECT_FLOAT_EQ(Score(), 0.0f);
  inducer->changeState("Installed");
  controller->AssessmentActionComplete(target);
  EXPECT_FLOAT_EQ(Score(), 0.0f);
  EXPECT_EQ(controller->incorrectAssessmentStates.size(), 1u);
}

TEST_F(AssessmentScoringTest, AnOddListIgnoresItsLastIdAndAnEmptyListHoldsTheMarker) {
  // Three items make one pair and a leftover id, which is dropped. The igniter is in Installed
  // since SetUp, so the one pair holds and the score is 1 at once.
  controller->SetAssessmentParameter(nullptr, "ARRAY:igniter,Installed,pressure-switch");
  EXPECT_EQ(controller->correctAssessmentStates.size(), 1u);
  EXPECT_FLOAT_EQ(Score(), 1.0f);
  // Wiring again replaces the earlier answers: the igniter's entry is gone, and the unknown id
  // adds none of its own.
  controller->SetAssessmentParameter(nullptr, "ARRAY:no-such,Replace");
  EXPECT_EQ(resource->attempt->answers, R"([{"multipleActionAssessment":true}])");
}

TEST_F(AssessmentScoringTest, AnswersWithQuotesAndBracketsAreEscaped) {
  // The name is overwritten directly and the answer pushed by hand, which tests the JSON text
  // without any wiring. The quote needs a backslash to keep the string open, while the bracket
  // passes through unchanged.
  target->_currentState->Name = R"(Re"place])";
  controller->attempts.push_back(Controller::CreateAttempt(target, false));
  EXPECT_EQ(controller->BuildAttempts(),
            R"([{"id":"PressureSwitch","answer":"Re\"place]","answerStatus":false}])");
}

TEST_F(AssessmentScoringTest, AuthoredReportsScoreActionObjectsOnly) {
  controller->SetAssessmentParameter(nullptr, "ARRAY:pressure-switch,Replace");
  target->changeState("Replace");
  target->AssessmentActionComplete();
  EXPECT_FLOAT_EQ(Score(), 1.0f);
  auto* plain = Make<Interaction>("Plain");
  AddState(plain, "Replace");
  plain->changeState("Replace");
  // A plain interaction in an unlisted state would drop the score to 0 if it were judged. The
  // unchanged 1 and the empty list of incorrect states show that its report is ignored.
  plain->AssessmentActionComplete();
  EXPECT_FLOAT_EQ(Score(), 1.0f);
  EXPECT_TRUE(controller->incorrectAssessmentStates.empty());
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
