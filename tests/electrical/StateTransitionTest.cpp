/*
 * Tests how a node moves between states through transitions that watch thresholds or elapsed time.
 * A typical test adds transitions to a state, calls Start to enter normal, changes property values
 * and runs frames. Conditions are tested on entry and again in later frames while the state is
 * current and the model is ready. ReciprocateTransition adds the opposite transition to the target
 * state. Some tests call IsMet directly and need neither an entry nor a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "electrical/model/PhysicalProperty.h"
#include "electrical/model/StateTransition.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "tests/electrical/ElectricalTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

// A ready model holding one node with the states normal, active and faulted and the
// plain properties x and y.
class StateTransitionTest : public ElectricalTest {
 protected:
  void SetUp() override {
    ElectricalTest::SetUp();
    node = Locale::New();
    node->name = "n";
    normal = node->GetState(StateName::normal);
    active = node->AddState(StateName::active);
    faulted = node->AddState(StateName::faulted);
    x = PhysicalProperty::New(node);
    y = PhysicalProperty::New(node);
    // x is the node's temperature and y its pressure, which matters where a test speaks of the
    // pressure.
    node->properties.insert_or_assign(Measurable::temperature, x);
    node->properties.insert_or_assign(Measurable::pressure, y);
    controller->locales.push_back(node);
    // Watchers wait while this flag is false, so without it the threshold tests would stay in
    // normal.
    controller->systemReady = true;
  }

  // Entering normal tests its transitions at once and starts watching them, so tests add them
  // first. A second call re-enters normal and restarts timed counts.
  void Start() { node->TransitionToState(StateName::normal); }

  std::shared_ptr<Locale> node;
  std::shared_ptr<State> normal, active, faulted;
  std::shared_ptr<PhysicalProperty> x, y;
};

TEST_F(StateTransitionTest, AThresholdWithItsReverseHasNoDeadBand) {
  normal->AddTransition(
      std::make_shared<StateTransition>(active, ThresholdCondition::greaterThan, 0.01f, x));
  normal->ReciprocateTransition(0);
  Start();

  x->SetValue(0.0101f);
  engine::Player::Run(1);
  EXPECT_EQ(node->currentState, StateName::active);
  x->SetValue(0.01f);
  engine::Player::Run(1);
  EXPECT_EQ(node->currentState, StateName::normal);
}

TEST_F(StateTransitionTest, AConditionThatHoldsOnEntryIsTakenDuringTheEntry) {
  x->SetValue(5.0f);
  normal->AddTransition(
      std::make_shared<StateTransition>(active, ThresholdCondition::greaterThan, 1.0f, x));
  active->AddTransition(
      std::make_shared<StateTransition>(faulted, ThresholdCondition::greaterThan, 2.0f, x));
  // 5 > 1 enters active and 5 > 2 then enters faulted, with no frame run in between.
  Start();
  EXPECT_EQ(node->currentState, StateName::faulted);  // the chain ran through at once
}

TEST_F(StateTransitionTest, ATimedTransitionFiresInTheFirstFrameAtOrAfterItsLimit) {
  normal->AddTransition(
      std::make_shared<StateTransition>(active, ThresholdCondition::timed, 2.0f, nullptr));
  // Frames pass before the entry, so a count taken from time zero instead of from the entry would
  // fire too early and fail below.
  engine::Player::Run(3);
  Start();
  const float entered = engine::Time::time();
  float previous = entered;
  // previous ends as the time of the last frame still in normal. The two checks after the loop pin
  // the firing between them: that frame was less than 2 seconds after the entry, the next one at
  // least 2. The bound of 200 frames ends the loop if nothing fires.
  for (int frame = 0; frame < 200 && node->currentState == StateName::normal; ++frame) {
    previous = engine::Time::time();
    engine::Player::Run(1);
  }
  ASSERT_EQ(node->currentState, StateName::active);
  EXPECT_GE(engine::Time::time() - entered, 2.0f);
  EXPECT_LT(previous - entered, 2.0f);
}

TEST_F(StateTransitionTest, ATimedTransitionRestartsItsCountOnReentry) {
  normal->AddTransition(
      std::make_shared<StateTransition>(active, ThresholdCondition::timed, 1.0f, nullptr));
  Start();
  engine::Player::Run(45);
  Start();  // re-entry: a new watcher counts from now, the old one ends with the frame
  engine::Player::Run(45);
  EXPECT_EQ(node->currentState, StateName::normal);
  // 45 + 20 = 65 frames since the re-entry reach the one-second limit. The 90 frames since the
  // first entry were therefore past it already, so still being in normal above shows that the old
  // count was dropped.
  engine::Player::Run(20);
  EXPECT_EQ(node->currentState, StateName::active);
}

TEST_F(StateTransitionTest, ATimedTransitionWithoutDelayFiresDuringTheEntry) {
  normal->AddTransition(
      std::make_shared<StateTransition>(active, ThresholdCondition::timed, 0.0f, nullptr));
  Start();
  EXPECT_EQ(node->currentState, StateName::active);
}

TEST_F(StateTransitionTest, ConditionsCompareInSinglePrecisionAndNaNOnlyDiffers) {
  // Called without an elapsed time, a timed condition compares the property as greaterOrEqual
  // does. Comparisons with NaN are false, except that NaN differs from the threshold, so notEqual
  // holds.
  struct Case {
    ThresholdCondition condition;
    bool below, equal, above, nan;  // value 0.5, 1, 2 and NaN against threshold 1
  };
  const std::vector<Case> cases = {
      {ThresholdCondition::manual, false, false, false, false},
      {ThresholdCondition::equal, false, true, false, false},
      {ThresholdCondition::notEqual, true, false, true, true},
      {ThresholdCondition::greaterThan, false, false, true, false},
      {ThresholdCondition::lessThan, true, false, false, false},
      {ThresholdCondition::greaterOrEqual, false, true, true, false},
      {ThresholdCondition::lessOrEqual, true, true, false, false},
      {ThresholdCondition::timed, false, true, true, false},
  };
  auto property = PhysicalProperty::New();
  for (const auto& c : cases) {
    StateTransition t(active, c.condition, 1.0f, property);
    const float values[] = {0.5f, 1.0f, 2.0f, std::numeric_limits<float>::quiet_NaN()};
    const bool expected[] = {c.below, c.equal, c.above, c.nan};
    for (int i = 0; i < 4; ++i) {
      property->value = values[i];
      EXPECT_EQ(t.IsMet(), expected[i])
          << ThresholdConditionName(c.condition) << " with " << values[i];
    }
  }
  // Given an elapsed time, the timed condition compares that time with its metric and needs no
  // property.
  StateTransition timed(active, ThresholdCondition::timed, 2.0f, nullptr);
  EXPECT_FALSE(timed.IsMet(1.99f));
  EXPECT_TRUE(timed.IsMet(2.0f));
}

// Each entry is reversed but the combination stays an AND, so this is not the logical negation of
// x > 1 and y > 1. With x = 2 and y = 1 neither direction holds and the node stays in active; it
// returns once both values are at or below 1.
TEST_F(StateTransitionTest, TheReverseOfAnAndIsAnAndOfTheReversedEntries) {
  auto all = std::make_shared<StateTransitionMultiAND>(active);
  all->AddCondition(x, 1.0f, ThresholdCondition::greaterThan);
  all->AddCondition(y, 1.0f, ThresholdCondition::greaterThan);
  normal->AddTransition(all);
  normal->ReciprocateTransition(0);
  ASSERT_EQ(active->transitions.size(), 1u);
  const auto& reverse = *active->transitions[0];
  // The exact type is asserted before the static_cast relies on it.
  ASSERT_EQ(typeid(reverse), typeid(StateTransitionMultiAND));
  EXPECT_EQ(static_cast<const StateTransitionMultiAND&>(reverse).conditions,
            (std::vector<ThresholdCondition>{ThresholdCondition::lessOrEqual,
                                             ThresholdCondition::lessOrEqual}));
  Start();

  x->SetValue(2.0f);
  y->SetValue(2.0f);
  engine::Player::Run(1);
  EXPECT_EQ(node->currentState, StateName::active);
  y->SetValue(1.0f);  // only the pressure back at 1: the reverse does not hold
  engine::Player::Run(2);
  EXPECT_EQ(node->currentState, StateName::active);
  x->SetValue(1.0f);
  engine::Player::Run(1);
  EXPECT_EQ(node->currentState, StateName::normal);
}

// x < 45 or y < 0.01 becomes x >= 45 or y >= 0.01, with the metrics kept. Both can hold together,
// for example at x = 50 and y = 0. No state is entered here; the test inspects just the transition
// that was built.
TEST_F(StateTransitionTest, TheReverseOfAnOrIsAnOrOfTheReversedEntries) {
  auto any = std::make_shared<StateTransitionMultiOR>(active);
  any->AddCondition(x, 45.0f, ThresholdCondition::lessThan);
  any->AddCondition(y, 0.01f, ThresholdCondition::lessThan);
  normal->AddTransition(any);
  normal->ReciprocateTransition(0);
  ASSERT_EQ(typeid(*active->transitions[0]), typeid(StateTransitionMultiOR));
  const auto& reverse = static_cast<const StateTransitionMultiOR&>(*active->transitions[0]);
  EXPECT_EQ(reverse.conditions,
            (std::vector<ThresholdCondition>{ThresholdCondition::greaterOrEqual,
                                             ThresholdCondition::greaterOrEqual}));
  EXPECT_EQ(reverse.metrics, (std::vector<float>{45.0f, 0.01f}));
  EXPECT_EQ(reverse.toState.lock(), normal);
}

TEST_F(StateTransitionTest, CompoundKindsWithoutEntriesAndWithTimedEntries) {
  StateTransitionMultiAND emptyAll(active);
  StateTransitionMultiOR emptyAny(active);
  EXPECT_TRUE(emptyAll.IsMet());
  EXPECT_FALSE(emptyAny.IsMet());

  x->SetValue(5.0f);
  StateTransitionMultiAND all(active);
  all.AddCondition(x, 5.0f, ThresholdCondition::timed);
  all.AddCondition(y, 3.0f, ThresholdCondition::manual);  // no constraint
  // x sits exactly at the metric of 5, yet the timed entry does not satisfy the OR, although a
  // simple timed transition on a property would hold there.
  StateTransitionMultiOR any(active);
  any.AddCondition(x, 5.0f, ThresholdCondition::timed);
  any.AddCondition(y, 0.0f, ThresholdCondition::manual);  // never holds
  EXPECT_TRUE(all.IsMet());
  EXPECT_FALSE(any.IsMet());

  // An AND without entries holds from the start, so the flag alone keeps the node in normal, and
  // the first ready frame moves it.
  normal->AddTransition(std::make_shared<StateTransitionMultiAND>(active));
  controller->systemReady = false;
  Start();
  EXPECT_EQ(node->currentState, StateName::normal);
  controller->systemReady = true;
  engine::Player::Run(1);
  EXPECT_EQ(node->currentState, StateName::active);
}

// The metric passed at construction, 0, gives way to the limit's value when IsMet runs: 5 > 10
// fails, 5 > 4 holds, and metric then reads 4.
TEST_F(StateTransitionTest, ADualTransitionReadsItsThresholdAtEveryTest) {
  auto limit = PhysicalProperty::New(node, 10.0f);
  auto dual = std::make_shared<StateTransitionDualProperty>(active, ThresholdCondition::greaterThan,
                                                            0.0f, x, limit);
  x->SetValue(5.0f);
  EXPECT_FALSE(dual->IsMet());
  limit->SetValue(4.0f);
  EXPECT_TRUE(dual->IsMet());
  EXPECT_FLOAT_EQ(dual->metric, 4.0f);
}

TEST_F(StateTransitionTest, WatchersWaitWhileTheModelIsNotReadyAndManualNeverFires) {
  normal->AddTransition(faulted);  // manual
  normal->AddTransition(
      std::make_shared<StateTransition>(active, ThresholdCondition::greaterThan, 1.0f, x));
  x->SetValue(2.0f);
  controller->systemReady = false;
  Start();
  engine::Player::Run(5);
  EXPECT_EQ(node->currentState, StateName::normal);
  controller->systemReady = true;
  engine::Player::Run(1);
  EXPECT_EQ(node->currentState, StateName::active);  // the manual one, listed first, never fired
}

TEST_F(StateTransitionTest, OnceAStateIsLeftNoneOfItsWatchersFires) {
  normal->AddTransition(
      std::make_shared<StateTransition>(active, ThresholdCondition::greaterThan, 0.0f, x));
  normal->AddTransition(
      std::make_shared<StateTransition>(faulted, ThresholdCondition::greaterThan, 0.0f, y));
  int faultedEntries = 0;
  int normalExits = 0;
  faulted->OnEnterState.Add([&] { ++faultedEntries; });
  normal->OnExitState.Add([&] { ++normalExits; });
  Start();
  // Start may itself count an exit from normal, so counting begins after it.
  normalExits = 0;

  x->SetValue(1.0f);
  y->SetValue(1.0f);
  // Both thresholds are crossed before the same frame; the transition listed first wins, and
  // normal is left once.
  engine::Player::Run(3);
  EXPECT_EQ(node->currentState, StateName::active);
  EXPECT_EQ(normalExits, 1);
  EXPECT_EQ(faultedEntries, 0);

  // Left on demand, the old state's watchers do not move the node either.
  x->SetValue(0.0f);
  // Both values are back at 0 before the re-entry, because a condition that holds on entry fires
  // at once.
  y->SetValue(0.0f);
  Start();
  y->SetValue(1.0f);  // would fire at the next frame
  node->TransitionToState(StateName::active);
  engine::Player::Run(2);
  EXPECT_EQ(node->currentState, StateName::active);
  EXPECT_EQ(faultedEntries, 0);
}

// At x = 1 both conditions hold, so each entry triggers the next and the node swings between
// normal and active.
TEST_F(StateTransitionTest, TransitionsThatHoldBothWaysAreCappedPerFrame) {
  x->SetValue(1.0f);
  normal->AddTransition(
      std::make_shared<StateTransition>(active, ThresholdCondition::greaterOrEqual, 0.0f, x));
  active->AddTransition(
      std::make_shared<StateTransition>(normal, ThresholdCondition::greaterOrEqual, 0.0f, x));
  int changes = 0;
  node->OnStateChange.Add([&] { ++changes; });

  Start();  // would recurse without end
  const int firstFrame = changes;
  EXPECT_GE(firstFrame, Locale::kMaxNestedEntries - 1);
  EXPECT_LE(firstFrame, Locale::kMaxNestedEntries + 1);
  engine::Player::Run(3);
  EXPECT_GT(changes, firstFrame);  // it goes on, a bounded amount per frame
  // The entry in Start and the three frames give four bursts of changes, so five times the first
  // burst leaves some slack.
  EXPECT_LE(changes, firstFrame * 5);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Locale n entered its states"), 1u);
}

// With a delay of 0 the state would re-enter itself on each entry, so the cap must also work when
// the target is the state itself.
TEST_F(StateTransitionTest, ATimedSelfTransitionWithoutDelayIsCappedToo) {
  normal->AddTransition(
      std::make_shared<StateTransition>(normal, ThresholdCondition::timed, 0.0f, nullptr));
  int entries = 0;
  normal->OnEnterState.Add([&] { ++entries; });
  Start();
  EXPECT_LE(entries, Locale::kMaxNestedEntries + 1);
  engine::Player::Run(2);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "entered its states"), 1u);
}

TEST_F(StateTransitionTest, ReversingAMissingTransitionIsLoggedAndIgnored) {
  // normal has no transitions, so index 3 is out of range: an error is logged and active gets no
  // reverse.
  normal->ReciprocateTransition(3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no transition at index 3"));
  EXPECT_TRUE(active->transitions.empty());
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
