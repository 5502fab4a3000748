/*
 * Runs one action step against a live event bus and checks what its finish, reset, guidance and
 * enable paths do. The fixture creates the bus first, then a step with two states joined by a
 * transition without a condition, and subscribes to the completion names. Tests read the outcome
 * from the heard list, from the step's flags or from a group that counts its children's finishes.
 * Where an effect needs time, the test advances the player itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "engine/runtime/Player.h"
#include "interaction/ActionObject.h"
#include "interaction/OutlineManager.h"
#include "tests/interaction/InteractionTestSupport.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

// A group that counts the finishes of its children.
class CountingGroup : public ActionObject {
 public:
  QV_CLONEABLE(CountingGroup)
  void ChildActionFinished(const std::string& stateName) override { finished.push_back(stateName); }
  std::vector<std::string> finished;
};

// Steps with the event bus; every event raised is written down.
class ActionObjectStepTest : public InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    events = engine::SceneObject::Create("Events")->AddComponent<EventManager>();
    step = Make<ActionObject>("Panel");
    step->id = "door-panel";
    AddState(step, "Closed", {{"Open", Condition::None}});
    AddState(step, "Open");
    step->changeState("Closed");
    Listen("door-panel" + std::string("Complete"));
    // The bare name is subscribed too, so a completion raised without the id would appear in heard
    // and break the exact list comparison.
    Listen("Complete");
  }
  void Listen(const std::string& name) {
    events->StartListening(name, engine::Delegate<>([this, name] { heard.push_back(name); }));
  }
  EventManager* events = nullptr;
  ActionObject* step = nullptr;
  std::vector<std::string> heard;
};

TEST_F(ActionObjectStepTest, ATopLevelFinishRaisesItsIdAndComplete) {
  step->state(ActionState::Active);
  EXPECT_TRUE(step->activeAction());
  step->OnFinish();
  EXPECT_EQ(heard, std::vector<std::string>{"door-panelComplete"});
  EXPECT_TRUE(step->isFinished);
  EXPECT_FALSE(step->activeAction());
  EXPECT_EQ(step->state(), ActionState::Inactive);
}

TEST_F(ActionObjectStepTest, AChildReportsToItsGroupInsteadOfTheBus) {
  auto* group = Make<CountingGroup>("Group");
  step->isChildAction = true;
  step->governingParent = group;
  step->OnFinish();
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(group->finished.size(), 1u);
  // ReportState(true) hands the group the current state name, which is still "Closed" from SetUp
  // because finishing did not change the state.
  step->ReportState(true);
  ASSERT_EQ(group->finished.size(), 2u);
  EXPECT_EQ(group->finished[1], "Closed");
}

TEST_F(ActionObjectStepTest, TheIdEventTakesANoneTransition) {
  engine::Player::Run(1);
  // The event named by the id alone, without the "Complete" suffix, drives the step from Closed
  // over its Condition::None transition.
  events->TriggerEvent("door-panel");
  EXPECT_EQ(step->CurrentStateName, "Open");
}

TEST_F(ActionObjectStepTest, AForwardResetRunsTheFinishReactionsTwiceWithoutAnEvent) {
  int reactions = 0;
  step->OnFinishActions.AddListener([&reactions] { ++reactions; });
  // A forward reset leaves the step finished and runs each finish reaction twice, so reactions
  // must tolerate a repeat. The bus stays silent; only the reset with true clears isFinished.
  step->ResetAction(false);
  EXPECT_EQ(reactions, 2);
  EXPECT_TRUE(step->isFinished);
  EXPECT_TRUE(heard.empty());
  step->ResetAction(true);
  EXPECT_FALSE(step->isFinished);
}

TEST_F(ActionObjectStepTest, GuidanceShowsOnlyInTrainingWhileActive) {
  step->Initialize();
  ASSERT_NE(step->GetComponent<Outline2>(), nullptr);
  EXPECT_TRUE(step->GetComponent<Outline2>()->enabled());
  step->ToggleTrainer(false);
  EXPECT_TRUE(step->GetComponent<Outline2>()->enabled()) << "an outline shown stays";
  step->OnFinish();
  EXPECT_FALSE(step->GetComponent<Outline2>()->enabled());

  auto* challenge = Make<ActionObject>("Challenge");
  challenge->isChallenge = true;
  challenge->Initialize();
  EXPECT_EQ(challenge->GetComponent<Outline2>(), nullptr);
}

TEST_F(ActionObjectStepTest, EnablingPlaysTheOnEnableTweensOnlyWhenActive) {
  auto tween =
      std::make_shared<TweenerItem>(engine::Vector3(), engine::Vector3(0, 1, 0), "On Enable", true,
                                    0.1f, TweenerItem::TweenType::Position);
  step->AddTween(tween);
  step->enabled(false);
  step->enabled(true);
  // Twelve frames are enough for the 0.1f tween to end, as the active pass below proves. A y still
  // at zero therefore means the tween was not started, not that it is still running.
  engine::Player::Run(12);
  EXPECT_EQ(step->transform()->localPosition().y, 0.0f);
  step->state(ActionState::Active);
  step->enabled(false);
  step->enabled(true);
  engine::Player::Run(12);
  EXPECT_NEAR(step->transform()->localPosition().y, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
