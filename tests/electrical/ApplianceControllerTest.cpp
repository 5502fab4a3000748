/*
 * Runs a board of named states against a model of one node, advancing engine frames and reading
 * the board's counters to see which states were entered. The boards are written as JSON, with
 * action types, conditions and state names as numbers. Entering a state runs its actions, and its
 * transitions are watched until one fires and leads to the next state. The condition table instead
 * builds transitions by hand and asks them directly, without running frames.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "electrical/controller/ApplianceController.h"
#include "electrical/definition/SystemDefinition.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "tests/electrical/CircuitTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

using C = ControllerThresholdConditionType;
using A = StateEntryActionType;

// A model of one plain node with a constant and an active state, and a board made of the
// given states.
class ApplianceControllerTest : public CircuitTest {
 protected:
  // The argument is a whole JSON array, brackets included, placed as the controller's states. The
  // board is fetched after Build because it belongs to the model that was just built.
  void BuildBoard(const std::string& states) {
    Build(R"({"locales":[{"type":"ActiveFaultableLocale","name":"N",
      "_guid":"6f1c1a52-3a0e-4c7e-9d51-2b8f0c4e9a11",
      "propertyValues":[{"name":"constant","value":0,"type":0}]}],
      "controller":{"states":)" +
          states + "}}");
    board = ApplianceController::Instance();
    ASSERT_NE(board, nullptr);
  }
  // Runs frames until the board's `counter` equals `value` or `seconds` have passed;
  // returns the time it took.
  float RunUntilCounter(const std::string& counter, int32_t value, float seconds) {
    // A timeout is not told apart from success, so callers have to check the counter or the
    // returned time afterwards.
    const float start = engine::Time::time();
    engine::Player::RunUntil(
        [&] { return board->Counter(counter) == value || engine::Time::time() - start > seconds; },
        2000);
    return engine::Time::time() - start;
  }
  std::shared_ptr<Locale> Node() { return At({0}); }

  ApplianceController* board = nullptr;
};

std::string Action(A type, const std::string& counter, float value = 0.0f) {
  // The counter name goes in unescaped, so it must not contain a quote. The value is written with
  // six decimals, such as 2.700000.
  return R"({"type":)" + std::to_string(static_cast<int>(type)) + R"(,"counterName":")" + counter +
         R"(","newValue":)" + std::to_string(value) + "}";
}

TEST_F(ApplianceControllerTest, TheBoardEntersEntryAfterAThirdOfASecond) {
  BuildBoard(R"([{"name":"ENTRY","actions":[)" + Action(A::incrementCounter, "entered") +
             R"(]},{"name":"EXIT"}])");
  EXPECT_FALSE(board->Counter("entered"));
  const float took = RunUntilCounter("entered", 1, 2.0f);
  // The slack is needed because the time is only looked at between frames.
  EXPECT_NEAR(took, ApplianceController::kStartDelay, 0.05f);
  // Thirty more frames show that ENTRY, which has no transitions, isn't entered a second time.
  engine::Player::Run(30);
  EXPECT_EQ(board->Counter("entered"), 1);
}

TEST_F(ApplianceControllerTest, ABoardWithoutEntryNeverStarts) {
  // START is the first state in the list, but only the name ENTRY makes a state the starting
  // point.
  BuildBoard(R"([{"name":"START","actions":[)" + Action(A::incrementCounter, "entered") + "]}]");
  engine::Player::Run(60);
  EXPECT_FALSE(board->Counter("entered"));
}

TEST_F(ApplianceControllerTest, ATimedTransitionFiresAfterItsLimitAndRepeatsOnItself) {
  BuildBoard(R"([{"name":"ENTRY","transitions":[{"toState":"TICK","condition":5,"timeLimit":1}]},
    {"name":"TICK","actions":[)" +
             Action(A::incrementCounter, "ticks") +
             R"(],"transitions":[{"toState":"TICK","condition":5,"timeLimit":1}]}])");
  RunUntilCounter("ticks", 1, 3.0f);
  // The clock is read when the first tick is seen, which keeps the start delay and ENTRY's own
  // one-second wait out of the measured gap.
  const float first = engine::Time::time();
  RunUntilCounter("ticks", 2, 3.0f);
  EXPECT_NEAR(engine::Time::time() - first, 1.0f, 0.05f);
  // The third tick shows that a transition to its own state is armed again on each entry, not just
  // once.
  RunUntilCounter("ticks", 3, 3.0f);
  EXPECT_EQ(board->Counter("ticks"), 3);
}

TEST_F(ApplianceControllerTest, SiblingsOfAGroupStopWhileOtherGroupsWatchOn) {
  // Group 0: A fires at once; B (the node in active) would fire later but is stopped.
  // Group 1: C fires when the node is faulted, long after A fired.
  BuildBoard(R"([{"name":"ENTRY","transitions":[
      {"grp":0,"toState":"A","condition":8,"counterName":"go","counterValue":0},
      {"grp":0,"toState":"B","condition":3,"localeIndex":[0],"stateName":1},
      {"grp":1,"toState":"C","condition":3,"localeIndex":[0],"stateName":2}],
      "actions":[)" +
             Action(A::setCounter, "go", 0.0f) + R"(]},
    {"name":"A","actions":[)" +
             Action(A::incrementCounter, "a") + R"(]},
    {"name":"B","actions":[)" +
             Action(A::incrementCounter, "b") + R"(]},
    {"name":"C","actions":[)" +
             Action(A::incrementCounter, "c") + R"(]}])");
  // ENTRY's action sets go to 0, the value that A's transition waits for, so A is reached without
  // any change to the node.
  RunUntilCounter("a", 1, 2.0f);
  engine::Player::Run(12);  // past the stop delay
  Node()->TransitionToState(StateName::active);
  engine::Player::Run(12);
  EXPECT_FALSE(board->Counter("b"));
  // C's transition belongs to ENTRY, which the board has already left for A. It still fires
  // because A's transition stopped only the others in group 0.
  Node()->TransitionToState(StateName::faulted);
  engine::Player::Run(2);
  EXPECT_EQ(board->Counter("c"), 1);
}

TEST_F(ApplianceControllerTest, CountersFloorAndStartFromNothing) {
  BuildBoard(R"([{"name":"ENTRY","actions":[)" + Action(A::setCounter, "up", 2.7f) + "," +
             Action(A::setCounter, "down", -0.5f) + "," + Action(A::incrementCounter, "inc") + "," +
             Action(A::decrementCounter, "dec") + R"(]}])");
  // Waiting for one counter is enough, since all four actions belong to the same entry.
  RunUntilCounter("up", 2, 1.0f);
  EXPECT_EQ(board->Counter("up"), 2);
  // The value is floored, not truncated: -0.5 becomes -1 where a cast would give 0, while 2.7
  // becomes 2 either way.
  EXPECT_EQ(board->Counter("down"), -1);
  // A counter that doesn't exist yet counts from 0, so the first step leaves 1 or -1.
  EXPECT_EQ(board->Counter("inc"), 1);
  EXPECT_EQ(board->Counter("dec"), -1);
  EXPECT_FALSE(board->Counter("never"));
}

TEST_F(ApplianceControllerTest, TheConditionTable) {
  BuildBoard(R"([{"name":"ENTRY"},{"name":"EXIT"}])");
  // A transition needs a target to be built with, but asking IsMet never enters it.
  auto target = board->FindState("EXIT");
  // Fills in every field whether or not the condition reads it, so one builder serves the whole
  // table. The state is active and the time limit 2 throughout.
  auto make = [&](C condition, float threshold = 0.0f, std::string counter = {},
                  int32_t value = 0) {
    ControllerStateTransitionDatum record;
    record.condition = condition;
    record.propertyName = Measurable::constant;
    record.propertyThreshold = threshold;
    record.stateName = StateName::active;
    record.counterName = std::move(counter);
    record.counterValue = value;
    record.timeLimit = 2.0f;
    return ControllerStateTransition(record, target);
  };
  Node()->GetProperty(Measurable::constant)->SetValue(5.0f);
  // The comparison is strict: a value of 5 is less than 6 but not less than 5.
  EXPECT_TRUE(make(C::propertyValueLess, 6.0f).IsMet());
  EXPECT_FALSE(make(C::propertyValueLess, 5.0f).IsMet());
  EXPECT_TRUE(make(C::propertyValueGreater, 4.0f).IsMet());
  EXPECT_TRUE(make(C::propertyValueEqual, 5.0f).IsMet());
  // Equality is within the smallest positive float, not within epsilon.
  EXPECT_FALSE(
      make(C::propertyValueEqual, 5.0f + 4.0f * std::numeric_limits<float>::epsilon()).IsMet());
  // The argument is held against the time limit of 2: 1.9 falls short, 2.0 is enough, and leaving
  // it out doesn't count as time passed.
  EXPECT_FALSE(make(C::timed).IsMet());
  EXPECT_FALSE(make(C::timed).IsMet(1.9f));
  EXPECT_TRUE(make(C::timed).IsMet(2.0f));
  // Elapsed time means nothing to a state condition, and the node isn't active yet.
  EXPECT_FALSE(make(C::stateEntry).IsMet(2.0f));
  board->counters["n"] = 3;
  EXPECT_TRUE(make(C::counterValueEqual, 0, "n", 3).IsMet());
  EXPECT_TRUE(make(C::counterValueGreater, 0, "n", 2).IsMet());
  EXPECT_TRUE(make(C::counterValueLess, 0, "n", 4).IsMet());
  // A missing counter isn't read as 0, so even a test for equality with 0 fails.
  EXPECT_FALSE(make(C::counterValueEqual, 0, "missing", 0).IsMet());

  // stateEntry is a level; stateExit an edge after the node was in the state.
  auto entry = make(C::stateEntry);
  // One object is kept for all the checks because it has to remember between them that the node
  // was in the state.
  auto exit = make(C::stateExit);
  EXPECT_FALSE(entry.IsMet());
  // Being outside the state isn't enough: the node hasn't been active since this transition was
  // made.
  EXPECT_FALSE(exit.IsMet());
  Node()->TransitionToState(StateName::active);
  EXPECT_TRUE(entry.IsMet());
  EXPECT_TRUE(entry.IsMet());
  EXPECT_FALSE(exit.IsMet());
  Node()->TransitionToState(StateName::normal);
  EXPECT_TRUE(exit.IsMet());
  // The edge is reported once; asking again about the unchanged node gives false.
  EXPECT_FALSE(exit.IsMet());
}

TEST_F(ApplianceControllerTest, EntryActionsDriveTheModelAndTheRecordKeepsTheNodesGuid) {
  BuildBoard(R"([{"name":"ENTRY","actions":[
      {"type":0,"locale":{"indices":[0]},"toState":1},
      {"type":1,"locale":{"indices":[0]},"propertyName":13,"newValue":42}],
      "transitions":[{"toState":"EXIT","condition":1,"localeIndex":[0],"propertyName":13,
        "propertyThreshold":40}]},
    {"name":"EXIT","actions":[)" +
             Action(A::incrementCounter, "done") + "]}]");
  // The second action sets the property to 42, above the transition's threshold of 40, so the
  // board moves on to EXIT through the effect of its own entry actions.
  RunUntilCounter("done", 1, 1.0f);
  EXPECT_EQ(Node()->currentState, StateName::active);
  EXPECT_FLOAT_EQ(Value({0}, Measurable::constant), 42.0f);
  EXPECT_EQ(board->Counter("done"), 1);
  // The JSON gave this transition only the index path [0]; the guid in its record is the one of
  // the node found there.
  const auto& record = controller->systemDefinition->controller->states[0].transitions[0];
  EXPECT_EQ(record._localeGuid, "6f1c1a52-3a0e-4c7e-9d51-2b8f0c4e9a11");
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
