/*
 * Checks how conditionals are read, compared and combined, and when the transitions they guard are
 * taken. A conditional reads a text field of its target by path and compares it with an expected
 * text; the results are then joined from the left, and a pass moves the object to the state the
 * transition names. The later tests cover the moments of evaluation: on entering a state, on a
 * periodic poll, and when the electrical model reports ready. Most tests steer the outcome through
 * the id of the shared source object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "electrical/SystemController.h"
#include "engine/runtime/Player.h"
#include "interaction/ActionObject.h"
#include "tests/interaction/InteractionTestSupport.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

using Cmp = ConditionalComparator;
using Op = ConditionalCombinationOperator;

// Conditionals read the `id` text of a second interactable object.
class ConditionalTransitionTest : public InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    source = Make("Source");
  }
  InteractionConditional On(std::string path, Cmp comparator, std::string expected) {
    // The path comes first in this helper but third in the constructor. Path and expected value
    // are both strings, so swapping them would still compile.
    return InteractionConditional(source, comparator, std::move(path), std::move(expected));
  }
  Interaction* source = nullptr;
};

TEST_F(ConditionalTransitionTest, OneComparison) {
  struct Case {
    std::string current;
    Cmp comparator;
    std::string expected;
    bool passes;
  };
  // Two numbers compare by value, so "1.0" equals "1" and "3" is not unequal to "3.0". If either
  // side is not a number, equality compares the exact text including case, and greater or less
  // than fails.
  const std::vector<Case> cases = {
      {"1.0", Cmp::EqualTo, "1", true},      {"On", Cmp::EqualTo, "on", false},
      {"On", Cmp::EqualTo, "On", true},      {"On", Cmp::NotEqualTo, "on", true},
      {"2.5", Cmp::GreaterThan, "2", true},  {"2.5", Cmp::LessThan, "2", false},
      {"", Cmp::NotEqualTo, "x", false},     {"abc", Cmp::GreaterThan, "1", false},
      {"3", Cmp::LessThan, "abc", false},    {"3", Cmp::EqualTo, "three", false},
      {"3", Cmp::NotEqualTo, "three", true}, {"3", Cmp::NotEqualTo, "3.0", false},
  };
  for (const Case& c : cases) {
    source->id = c.current;
    EXPECT_EQ(ConditionalTransition::IsConditionalPassed(On("id", c.comparator, c.expected), ""),
              c.passes)
        << "'" << c.current << "' vs '" << c.expected << "' comparator "
        << static_cast<int>(c.comparator);
  }
}

TEST_F(ConditionalTransitionTest, APathThatDoesNotResolveReadsEmptyAndFails) {
  EXPECT_EQ(ConditionalTransition::GetFieldValueAsString(On("nothing.here", Cmp::EqualTo, "")), "");
  // Not-equal would seem to pass when nothing can be read, yet it fails: a broken path must not
  // open a transition. A conditional without a target fails in the same way.
  EXPECT_FALSE(ConditionalTransition::IsConditionalPassed(On("nothing", Cmp::NotEqualTo, "x"), ""));
  InteractionConditional noTarget;
  EXPECT_FALSE(ConditionalTransition::IsConditionalPassed(noTarget, ""));
}

TEST_F(ConditionalTransitionTest, CombinationRunsLeftToRightWithoutPrecedence) {
  struct Case {
    std::vector<bool> b;
    std::vector<Op> op;
    bool result;
  };
  // The left value can settle the statement before the rest is looked at. In the first row false
  // before AND ends it with false, although (false AND true) OR true would be true. In the second,
  // true before OR ends it with true, although (true OR false) AND false would be false.
  const std::vector<Case> cases = {
      {{false, true, true}, {Op::AND, Op::OR}, false},  // A AND B OR C, A false
      {{true, false, false}, {Op::OR, Op::AND}, true},  // A OR B AND C, A true
      {{true, true}, {Op::NONE}, false},                // NONE never passes
      {{true, true}, {Op::AND}, true},
      {{false, true}, {Op::OR}, true},
      {{true, false}, {Op::AND}, false},
      {{}, {}, false},
      {{true}, {}, true},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(ConditionalTransition::AnalyzeStatement(cases[i].b, cases[i].op), cases[i].result)
        << "case " << i;
  }
  ConditionalTransition none;
  // A transition without conditionals does not pass, matching the empty row above, so it cannot
  // fire unconditionally.
  EXPECT_FALSE(none.AreConditionalsPassed(""));
}

TEST_F(ConditionalTransitionTest, TheFirstPassingTransitionWinsOnEntry) {
  source->id = "go";
  Interaction* flame = Make("Flame");
  auto off = AddState(flame, "Off");
  AddState(flame, "Lit");
  AddState(flame, "Other");
  off->ConditionalTransitions.emplace_back(
      "Lit", std::vector<InteractionConditional>{On("id", Cmp::EqualTo, "go")});
  off->ConditionalTransitions.emplace_back(
      "Other", std::vector<InteractionConditional>{On("id", Cmp::EqualTo, "go")});
  // Both transitions pass, so their order in the list decides. The move happens inside
  // changeState, before any frame runs.
  flame->changeState("Off");
  EXPECT_EQ(flame->CurrentStateName, "Lit");
}

TEST_F(ConditionalTransitionTest, PollingRunsOnceASecondWhileTheStateIsCurrent) {
  Interaction* flame = Make("Flame");
  auto off = AddState(flame, "Off");
  AddState(flame, "Lit");
  off->ConditionalTransitions.emplace_back(
      "Lit", std::vector<InteractionConditional>{On("id", Cmp::EqualTo, "go")});
  flame->changeState("Off");
  // The condition is false on entry and becomes true only after 30 frames. At frame 50 the state
  // is still Off and by frame 70 it is Lit, so the poll falls between those two.
  engine::Player::Run(30);
  source->id = "go";
  engine::Player::Run(20);
  EXPECT_EQ(flame->CurrentStateName, "Off") << "not polled every frame";
  engine::Player::Run(20);
  EXPECT_EQ(flame->CurrentStateName, "Lit");
}

TEST_F(ConditionalTransitionTest, BeforeTheModelIsReadyOneListenerPollsAtReadiness) {
  auto* model = engine::SceneObject::Create("EMS")->AddComponent<Electrical::SystemController>();
  // The model must be marked not ready before the flame enters Off, since that entry is what is
  // put on hold.
  model->systemReady = false;
  Interaction* flame = Make("Flame");
  auto off = AddState(flame, "Off");
  AddState(flame, "Lit");
  AddState(flame, "Idle");
  off->ConditionalTransitions.emplace_back(
      "Lit", std::vector<InteractionConditional>{On("id", Cmp::EqualTo, "go")});
  // The condition already holds here, so an evaluation on entry or during the frames below would
  // show at once as Lit.
  source->id = "go";
  // Entered three times before the model is ready: nothing is polled yet.
  for (int i = 0; i < 3; ++i) {
    flame->changeState("Off");
    flame->changeState("Idle");
  }
  flame->changeState("Off");
  // Seventy frames were enough for a poll in the test above, so staying Off shows that polling is
  // held back too.
  engine::Player::Run(70);
  EXPECT_EQ(flame->CurrentStateName, "Off");

  model->systemReady = true;
  // Raising the event evaluates the waiting state directly; no frame runs before the check.
  model->onSystemReady.Raise();
  EXPECT_EQ(flame->CurrentStateName, "Lit");
  // At a later readiness the object is not in a conditional state: nothing happens.
  flame->changeState("Idle");
  model->onSystemReady.Raise();
  EXPECT_EQ(flame->CurrentStateName, "Idle");
}

TEST_F(ConditionalTransitionTest, RequiredStatesAreForcedOnlyOnActionObjects) {
  Interaction* door = Make("Door");
  AddState(door, "Closed");
  AddState(door, "Open");
  door->changeState("Closed");
  ConditionalTransition transition(
      "x", {InteractionConditional(door, Cmp::EqualTo, "CurrentStateName", "Open")});
  // Here the conditional is used as an instruction: its expected value, Open, is the state its
  // target should be put in. The transition's own state name, x, exists on neither object and
  // plays no part.
  transition.TransitionToRequiredStates();
  EXPECT_EQ(door->CurrentStateName, "Closed") << "a plain interactable is no action object";

  auto* step = Make<ActionObject>("Step");
  AddState(step, "Closed");
  AddState(step, "Open");
  step->changeState("Closed");
  ConditionalTransition forced(
      "x", {InteractionConditional(step, Cmp::EqualTo, "CurrentStateName", "Open")});
  // The same conditional on an action object does move it, so the type of the target alone makes
  // the difference.
  forced.TransitionToRequiredStates();
  EXPECT_EQ(step->CurrentStateName, "Open");
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
