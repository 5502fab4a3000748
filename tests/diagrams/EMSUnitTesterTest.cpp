/*
 * Runs the tester against a small live circuit and checks verdicts, logs and the state left
 * behind. Tests reach it in two ways: derived from the wording and measurement of a guide card, or
 * read from stored JSON and matched by card id. A run spreads over frames, so the cases start it,
 * advance the player until the callback reports, and then inspect the log. Later cases cover the
 * wait for the circuit to solve, the choice between a stored test and its inversion, and the
 * tester's destruction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "diagrams/authoring/EMSUnitTester.h"
#include "electrical/SystemController.h"
#include "electrical/definition/DefinitionFormat.h"
#include "electrical/model/Locale.h"
#include "electrical/model/PhysicalProperty.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "guides/ProcedureGuideCardElementData.h"
#include "guides/procedure/ProcedureGuideModel.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

using Facts = EMSUnitTester::CardFacts;

// A 120 V source across a motor that has an "active" state.
constexpr const char* kModel = R"({"locales":[
  {"type":"Source","name":"Supply","propertyValues":[{"name":"pd","value":120,"type":0}]},
  {"type":"ElectricalComponent","name":"Motor","propertyValues":[{"name":"resistance","value":10,"type":0}],
   "states":[{"stateName":1}]}],
  "localeConnections":[{"start":[0,0],"finish":[1,0]},{"start":[1,1],"finish":[0,1]}],
  "groundTerminal":[0,0]})";

class EMSUnitTesterTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Time advances by 1/60 second a frame whatever the machine's speed, which makes the waits
    // below repeatable.
    engine::Time::UseVirtualClock(1.0 / 60.0);
    controller = engine::SceneObject::Create("EMS")->AddComponent<SystemController>();
    controller->systemDefinition = DefinitionFormat::ReadSystemDefinition(kModel);
    ASSERT_NE(controller->systemDefinition, nullptr);
    controller->BuildSystem();
    tester = engine::SceneObject::Create("Tester")->AddComponent<EMSUnitTester>();
    // One frame runs before the test body, so the new components have been through an update by
    // then.
    engine::Player::Run(1);
  }
  // The correct answer is an index into the answers: with the defaults 0 means Yes, 1 means No and
  // -1 means that none is marked. The default nodes are the two terminals of the supply.
  static Facts Card(std::string question, int32_t measurement, int32_t correct = 0,
                    std::vector<std::string> answers = {"Yes", "No"},
                    std::vector<std::vector<int32_t>> nodes = {{0, 0}, {0, 1}}) {
    Facts f;
    f.question = std::move(question);
    f.measurement = measurement;
    f.correctAnswer = correct;
    f.childAnswers = std::move(answers);
    f.childNodes = std::move(nodes);
    return f;
  }
  // Runs a test to its end; the verdict and the log handed out.
  bool RunToEnd(const std::shared_ptr<EMSUnitTest>& test, bool undo, std::string* log = nullptr) {
    bool done = false;
    bool verdict = false;
    tester->RunTest(
        test, undo,
        [&](bool v) {
          verdict = v;
          done = true;
        },
        [&](const std::string& text) {
          if (log) *log = text;
        });
    // At 1/60 second a frame, 600 frames allow ten seconds. A run that does not finish in that
    // time fails the check below and yields false.
    engine::Player::RunUntil([&] { return done; }, 600);
    EXPECT_TRUE(done);
    return verdict;
  }

  SystemController* controller = nullptr;
  EMSUnitTester* tester = nullptr;
};

TEST_F(EMSUnitTesterTest, CardsDeriveOneAssertionOrSayWhyNot) {
  using T = EMSAssertionType;
  using C = ThresholdCondition;
  // For a card that derives no test, type, condition and value are fillers and only the logged
  // text is compared.
  struct Case {
    const char* what;
    Facts facts;
    bool derived;
    T type;
    C condition;
    float value;
    const char* logged;
  };
  // The value is the figure in front of the unit. 10kΩ is scaled to 10000, while 5μF stays 5, so
  // capacitance is compared in microfarads. OL stands for a reading above 10000, which gives
  // greaterThan for Yes and lessOrEqual for No. The unit must not end the text: "Do you read 24V"
  // is refused, whereas "120V across L1 and L2?" is read. Numbers use a point whatever the
  // culture, so 5,5 does not parse.
  const Case cases[] = {
      {"a voltage card, Yes correct", Card("Do you read 24V across the switch?", 1), true, T::pd,
       C::equal, 24, ""},
      {"a figure at the very start", Card("120V across L1 and L2?", 1), true, T::pd, C::equal, 120,
       ""},
      {"a DC voltage card, No correct", Card("Is there 5.5V here?", 16, 1), true, T::pd,
       C::notEqual, 5.5f, ""},
      {"kilo-ohms", Card("Do you read 10kΩ across it?", 2), true, T::resistance, C::equal, 10000,
       ""},
      {"microfarads", Card("Does it read 5μF now?", 8), true, T::capacitance, C::equal, 5, ""},
      {"open line, Yes correct", Card("Does the meter show OL?", 2), true, T::resistance,
       C::greaterThan, 10000, ""},
      {"open line, No correct", Card("Does the meter show OL?", 2, 1), true, T::resistance,
       C::lessOrEqual, 10000, ""},
      {"an unhandled kind", Card("Do you read 24V?", 64), false, T::pd, C::equal, 0,
       "PG card does not contain a measurement type that can be handled currently"},
      {"no unit", Card("Is it on?", 1), false, T::pd, C::equal, 0,
       "PG card does not contain units that correspond to the accepted format!"},
      {"a unit at the end without a space", Card("Do you read 24V", 1), false, T::pd, C::equal, 0,
       "PG card does not contain units that correspond to the accepted format!"},
      {"resistance with neither", Card("Is it closed?", 2), false, T::pd, C::equal, 0,
       "Testing for resistance but no Ω or OL found!"},
      {"a figure that does not parse", Card("Do you read aboutV here?", 1), false, T::pd, C::equal,
       0, "The text about couldn't be parsed as a number"},
      {"the culture's decimal comma is not read", Card("Do you read 5,5V here?", 1), false, T::pd,
       C::equal, 0, "The text 5,5 couldn't be parsed as a number"},
      {"answers without Yes", Card("Do you read 24V here?", 1, 0, {"yes", "No"}), false, T::pd,
       C::equal, 0, "The card answers do not conform to guidelines!"},
      {"no correct answer", Card("Do you read 24V here?", 1, -1), false, T::pd, C::equal, 0,
       "No correct answer was found!"},
      {"one child only", Card("Do you read 24V here?", 1, 0, {"Yes", "No"}, {{0, 0}}), false, T::pd,
       C::equal, 0, "The MGA has only 1 child and the EMS Unit Tester requires 2."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The log accumulates over calls and is compared whole, so it has to start empty for each
    // case.
    tester->testLog.clear();
    std::shared_ptr<EMSUnitTest> test = tester->DeriveTest(c.facts);
    ASSERT_EQ(test != nullptr, c.derived) << tester->testLog;
    if (test) {
      ASSERT_EQ(test->assertions.size(), 1u);
      const EMSAssertion& a = test->assertions[0];
      EXPECT_EQ(a.type, c.type);
      EXPECT_EQ(a.propertyCondition, c.condition);
      EXPECT_FLOAT_EQ(a.propertyValue, c.value);
      EXPECT_EQ(a.locale1->indices, c.facts.childNodes[0]);
      EXPECT_TRUE(tester->testLog.empty()) << tester->testLog;
    } else {
      // Equality instead of a search shows that the first reason found is the only one logged.
      EXPECT_EQ(tester->testLog, std::string(c.logged) + "\n");
    }
  }
  // A current card measures through its first child's node twice.
  std::shared_ptr<EMSUnitTest> current = tester->DeriveTest(Card("Is 2A flowing?", 4));
  ASSERT_NE(current, nullptr);
  // The card's second node is {0, 1}, so a result of {0, 0} shows that it was not used.
  EXPECT_EQ(current->assertions[0].locale2->indices, (std::vector<int32_t>{0, 0}));
}

TEST_F(EMSUnitTesterTest, ARunAppliesWaitsEvaluatesAndUndoes) {
  // The four actions are a state change, a wait of half a second, a negative wait and a type the
  // tester does not know. The last two must neither stall nor abort the run.
  EMSUnitTestDatum datum;
  datum.actions.emplace_back(std::vector<int32_t>{1}, EMSActionType::setState,
                             Measurable::potential, StateName::active, 0.0f, 0.0f);
  datum.actions.emplace_back(std::vector<int32_t>{1}, EMSActionType::wait, Measurable::potential,
                             StateName::normal, 0.0f, 0.5f);
  datum.actions.emplace_back(std::vector<int32_t>{1}, EMSActionType::wait, Measurable::potential,
                             StateName::normal, 0.0f, -1.0f);
  datum.actions.emplace_back(std::vector<int32_t>{1}, static_cast<EMSActionType>(9),
                             Measurable::potential, StateName::normal, 0.0f, 0.0f);
  datum.assertions.emplace_back(EMSAssertionType::currentState, std::vector<int32_t>{1},
                                std::vector<int32_t>{}, Measurable::potential, StateName::active,
                                ThresholdCondition::equal, 0.0f);
  // The supply gives 120, so this assertion fails while the one before it passes. One failure is
  // enough to fail the whole test.
  datum.assertions.emplace_back(EMSAssertionType::pd, std::vector<int32_t>{0, 0},
                                std::vector<int32_t>{0, 1}, Measurable::potential,
                                StateName::normal, ThresholdCondition::equal, 24.0f);
  auto test = std::make_shared<EMSUnitTest>(datum.ToTest());
  const float start = engine::Time::time();
  std::string log;
  EXPECT_FALSE(RunToEnd(test, true, &log));
  // The bound sits a little under the 0.5 second wait to leave room for float rounding.
  EXPECT_GE(engine::Time::time() - start, 0.49f);
  EXPECT_TRUE(test->complete);
  EXPECT_FALSE(test->successful);
  // The log fixes the order of the run: actions, assertions, verdict, then undo. A passing
  // assertion writes nothing, and assertions are counted from 0, so "Assertion 1" is the second.
  // Of the four actions only the state change has something to undo.
  EXPECT_EQ(log,
            "Setting state of Motor to active\n"
            "Waiting for 0.5 seconds...\n"
            "Waiting for -1 seconds...\n"
            "Skipping a step of unknown type 9\n"
            "Value was 120.00\n"
            "Assertion 1 failed!\n"
            "Test FAILED!\n"
            "Setting state of Motor back to normal\n");
  EXPECT_EQ(controller->locales[1]->currentState, StateName::normal);
}

TEST_F(EMSUnitTesterTest, AssertionsReadTheModelOnceItHasSolvedTheActions) {
  // The supply feeds the motor through a closed switch; opening it takes the motor's
  // voltage away only once the circuit has solved again.
  controller->systemDefinition = DefinitionFormat::ReadSystemDefinition(R"({"locales":[
    {"type":"Source","name":"Supply","propertyValues":[{"name":"pd","value":120,"type":0}]},
    {"type":"NormallyClosedSwitch","name":"Switch"},
    {"type":"ElectricalComponent","name":"Motor","propertyValues":[{"name":"resistance","value":10,"type":0}]}],
    "localeConnections":[{"start":[0,0],"finish":[1,0]},{"start":[1,1],"finish":[2,0]},
                         {"start":[2,1],"finish":[0,1]}],
    "groundTerminal":[0,1]})");
  ASSERT_NE(controller->systemDefinition, nullptr);
  controller->BuildSystem();
  // The fixture's circuit is replaced, so the run must wait until the new one is ready; the two
  // further frames let it settle before the switch is operated.
  engine::Player::RunUntil([this] { return controller->systemReady; }, 60);
  engine::Player::Run(2);
  EMSUnitTestDatum datum;
  datum.actions.emplace_back(std::vector<int32_t>{1}, EMSActionType::setState,
                             Measurable::potential, StateName::active, 0.0f, 0.0f);
  // With the switch open the motor should read 0. Evaluated before the circuit had solved again,
  // it would still read 120 and the assertion would fail.
  datum.assertions.emplace_back(EMSAssertionType::pd, std::vector<int32_t>{2, 0},
                                std::vector<int32_t>{2, 1}, Measurable::potential,
                                StateName::normal, ThresholdCondition::equal, 0.0f);
  auto test = std::make_shared<EMSUnitTest>(datum.ToTest());
  std::string log;
  EXPECT_TRUE(RunToEnd(test, true, &log)) << log;
  // Undone and solved again before the run counts as complete: the motor has its 120 V.
  EXPECT_FALSE(controller->queueUpdateElectricalValues || controller->queueUpdateNetworks);
  EXPECT_FLOAT_EQ(controller->locales[2]->GetProperty(Measurable::pd)->GetValue(), 120.0f);
}

TEST_F(EMSUnitTesterTest, StoredTestsFollowTheCorrectAnswer) {
  tester->ReadSceneTests(
      R"({"tests":[{"stepID":"motor","actions":[{"locale":[1],"type":0,"property":0,"state":1,"value":0,"timeout":0}],)"
      R"("assertions":[{"type":1,"locale1":[1],"locale2":[],"property":0,"targetState":1,"propertyCondition":1,"propertyValue":0}]}]})");
  ASSERT_NE(tester->sceneTests, nullptr);
  // Measurement 0 gives the tester nothing to derive from, so the test has to come from the store
  // through the card's id.
  Facts card = Card("Does the motor run?", 0);
  card.id = "motor";
  struct Case {
    int32_t correct;
    bool verdict;
    const char* lastLine;
  };
  // Yes runs the test as stored; No runs its inversion; none fails before running; a
  // card without a stored test or a measurement group has no test.
  const Case cases[] = {{0, true, "Test PASSED!\n"},
                        {1, false, "Test FAILED!\n"},
                        {-1, false, "No correct answer was found!\n"},
                        {5, false, "No correct answer was found!\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.correct);
    // The previous case may have left the motor active; each one has to start from normal.
    controller->locales[1]->TransitionToState(StateName::normal);
    tester->testLog.clear();
    card.correctAnswer = c.correct;
    bool done = false;
    // Starting from the opposite verdict means that a callback which never fires cannot pass as a
    // right answer.
    bool verdict = !c.verdict;
    tester->RunTestForFacts(card, [&](bool v) {
      verdict = v;
      done = true;
    });
    engine::Player::RunUntil([&] { return done; }, 60);
    EXPECT_EQ(verdict, c.verdict);
    const std::string& log = tester->testLog;
    // Checked first because the subtraction below is unsigned and would wrap around on a shorter
    // log.
    ASSERT_GE(log.size(), std::string(c.lastLine).size());
    EXPECT_EQ(log.substr(log.size() - std::string(c.lastLine).size()), c.lastLine) << log;
  }
  card.id = "other";
  tester->testLog.clear();
  bool verdict = true;
  // No frame runs after this call, so the verdict must arrive before it returns.
  tester->RunTestForFacts(card, [&](bool v) { verdict = v; });
  EXPECT_FALSE(verdict);
  EXPECT_EQ(tester->testLog,
            "Unit test failed becasue PG card could not be converted into a test!\n");
}

TEST_F(EMSUnitTesterTest, AnUnreadableStoreLeavesNoTestsAndADestroyedTesterHearsNoCards) {
  tester->ReadSceneTests("{not json");
  EXPECT_EQ(tester->sceneTests, nullptr);
  // Immediate destruction matters: the tester has to be gone before the event is raised. The model
  // that raises it outlives the tester, so a subscription left behind would call into a destroyed
  // object. Getting past the call is the whole check.
  engine::Object::DestroyImmediate(tester->sceneObject());
  UI::ResourceUI::ProcedureGuideModel::Get().state().onCardLoaded.Raise();
  SUCCEED();
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
