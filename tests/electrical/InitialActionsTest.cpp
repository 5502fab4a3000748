/*
 * Checks how initial actions reach a running circuit. Documents pass through a loading stage that
 * fetches them, applies their texts and counts them until the stage is done; the fake loader holds
 * back its answers, so a test decides when and in what order they arrive. Other tests skip the
 * stage and hand action texts straight to InitialActions::ApplyText. The effects are then read
 * from node states, voltages and the controller's solve and rebuild events.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "electrical/components/OtherComponents.h"
#include "electrical/initial/InitialActions.h"
#include "engine/runtime/Player.h"
#include "tests/electrical/CircuitTest.h"
#include "tests/electrical/FakeLoadHost.h"
#include "tests/support/CaseName.h"

namespace Quorvanta::Electrical::testing {
namespace {

// Yields one action object with no surrounding list; several are joined with commas before they
// are applied. In these tests state 0 is normal and 2 is faulted.
std::string SetState(int32_t top, int32_t state) {
  return "{\"type\":0,\"locale1\":[" + std::to_string(top) +
         "],\"state\":" + std::to_string(state) + "}";
}

// A 12 V source with two resistors in series (nodes 0, 1, 2), and a loader whose
// initial-actions fetches wait for the test.
class InitialActionsTest : public CircuitTest {
 protected:
  void SetUp() override {
    CircuitTest::SetUp();
    loader = std::make_shared<FakeLoader>();
    SystemController::SetLoadHost(loader);
    Definition d;
    d.Source("V", 12).Resistor("R1", 100).Resistor("R2", 200);
    d.Wire({0, 0}, {1, 0}).Wire({1, 1}, {2, 0}).Wire({2, 1}, {0, 1});
    Build(d);
    engine::Player::Run(1);
  }
  // The documents must be in the loader before the stage starts, because starting it is what
  // requests them.
  void Stage(std::vector<InitialActionsDocument> documents) {
    loader->initDocuments = std::move(documents);
    controller->ApplyInitialisations();
  }
  std::shared_ptr<FakeLoader> loader;
};

TEST_F(InitialActionsTest, ADocumentOfAnotherRegionIsCountedButNotFetched) {
  Stage({{"za-doc", "za"}, {"any", ""}, {"us-doc", "us"}});
  EXPECT_EQ(loader->fetchedIds, (std::vector<std::string>{"any", "us-doc"}));
  EXPECT_EQ(controller->numInits, 3);
  // The skipped document counts as done at once. Otherwise the count could not reach 3 and the
  // stage would never complete.
  EXPECT_EQ(controller->numInitsDone, 1);
  EXPECT_FALSE(controller->isDoneInit);
  // Texts are applied in the order they arrive; the stage completes after the last.
  loader->AnswerText("us-doc", SetState(2, 2));
  EXPECT_FALSE(controller->isDoneInit);
  EXPECT_EQ(At({2})->currentState, StateName::faulted);
  loader->AnswerText("any", "");  // an empty document holds no action
  EXPECT_TRUE(controller->isDoneInit);
  EXPECT_EQ(controller->numInitsDone, 3);
}

TEST_F(InitialActionsTest, WithoutDocumentsTheStageCompletesAtOnce) {
  Stage({});
  // With no answer to wait for, completion has to come from the starting call itself.
  EXPECT_TRUE(controller->isDoneInit);
  EXPECT_TRUE(loader->fetchedIds.empty());
}

struct FailedFetch {
  std::string name;
  bool fetchError;  // else a text that does not read
  // Only the start of the message is compared, so a detail may follow.
  std::string fatal;
};

class InitialActionsFailureTest : public InitialActionsTest,
                                  public ::testing::WithParamInterface<FailedFetch> {};

TEST_P(InitialActionsFailureTest, EndsInAFatalErrorWhoseRetryFetchesAgain) {
  const FailedFetch& f = GetParam();
  Stage({{"doc", ""}});
  if (f.fetchError) {
    loader->AnswerError("doc", "HTTP 500");
  } else {
    // The text breaks off inside the object, so the fetch succeeds but reading fails.
    loader->AnswerText("doc", "{\"type\":0,");
  }
  ASSERT_EQ(loader->fatals.size(), 1u);
  EXPECT_EQ(loader->fatals[0].message.rfind(f.fatal, 0), 0u) << loader->fatals[0].message;
  EXPECT_FALSE(loader->fatals[0].retry.empty());
  EXPECT_FALSE(controller->isDoneInit);  // not counted
  EXPECT_EQ(controller->numInitsDone, 0);
  EXPECT_EQ(At({2})->currentState, StateName::normal);

  // The retry requests the same document again, and a good answer then completes the stage as if
  // the first attempt had not happened, with no second fatal error.
  loader->fatals[0].retry();
  ASSERT_EQ(loader->fetchedIds, (std::vector<std::string>{"doc", "doc"}));
  loader->AnswerText("doc", SetState(2, 2));
  EXPECT_TRUE(controller->isDoneInit);
  EXPECT_EQ(At({2})->currentState, StateName::faulted);
  EXPECT_EQ(loader->fatals.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InitialActionsFailureTest,
    ::testing::Values(
        FailedFetch{"FetchError", true, "EMS initialization data could not be fetched: HTTP 500"},
        FailedFetch{"Unreadable", false, "EMS initialization data could not be read"}),
    qv::test::CaseName{});

TEST_F(InitialActionsTest, ASetStateToTheCurrentStateDoesNotReEnterIt) {
  int entries = 0;
  At({1})->GetState(StateName::faulted)->OnEnterState.Add([&] { ++entries; });
  At({1})->GetState(StateName::normal)->OnEnterState.Add([&] { ++entries; });
  // Four actions cause two entries: the first enters faulted, the third enters normal, and the
  // second and fourth find the node already there.
  InitialActions::ApplyText(*controller, SetState(1, 2) + "," + SetState(1, 2) + "," +
                                             SetState(1, 0) + "," + SetState(1, 0));
  EXPECT_EQ(entries, 2);
  // A state the node does not have, or an out-of-range number, changes nothing.
  InitialActions::ApplyText(*controller, SetState(1, 4) + "," + SetState(1, 99));
  EXPECT_EQ(At({1})->currentState, StateName::normal);
}

TEST_F(InitialActionsTest, ANewResistanceQueuesOneValuesSolveAndTheSameValueNone) {
  int solves = 0;
  int rebuilds = 0;
  controller->onUpdateElectrical.Add([&] { ++solves; });
  controller->onUpdateNetworks.Add([&] { ++rebuilds; });
  // Property 3 is the resistance, and 100 is what R1 already has, so no solve may be queued.
  const std::string same = R"({"type":1,"locale1":[1],"property":3,"value":100})";
  InitialActions::ApplyText(*controller, same);
  engine::Player::Run(2);
  EXPECT_EQ(solves, 0);

  InitialActions::ApplyText(*controller, R"({"type":1,"locale1":[1],"property":3,"value":400})");
  EXPECT_EQ(solves, 0);  // served in the late step
  engine::Player::Run(2);
  EXPECT_EQ(solves, 1);
  // A resistance changes the values but not the wiring, so the networks are kept and only solved
  // again.
  EXPECT_EQ(rebuilds, 0);
  EXPECT_FLOAT_EQ(V(1, 1), 4.0f);  // 12 V over 400 and 200 ohm
  // A property the node lacks skips the action.
  InitialActions::ApplyText(*controller, R"({"type":1,"locale1":[1],"property":6,"value":3})");
  // The skipped action must not create the missing property either.
  EXPECT_EQ(At({1})->GetProperty(Measurable::pressure), nullptr);
}

TEST_F(InitialActionsTest, ConnectionsAreMadeAndBrokenOnlyWhenNeeded) {
  int rebuilds = 0;
  controller->onUpdateNetworks.Add([&] { ++rebuilds; });
  const std::string join = R"({"type":2,"locale1":[1,1],"locale2":[2,0]})";  // already wired
  const std::string cut = R"({"type":3,"locale1":[1,0],"locale2":[2,1]})";   // never wired
  // Both actions ask for what is already so, and neither may cost a network rebuild.
  InitialActions::ApplyText(*controller, join + "," + cut);
  engine::Player::Run(2);
  EXPECT_EQ(rebuilds, 0);
  EXPECT_TRUE(Term(1, 1)->IsConnectedTo(Term(2, 0).get()));

  // Bridging R2 puts the whole 12 V across R1.
  InitialActions::ApplyText(*controller, R"({"type":2,"locale1":[2,0],"locale2":[2,1]})");
  engine::Player::Run(2);
  EXPECT_NEAR(Value({1}, Measurable::pd), 12.0f, 1e-4f);
  InitialActions::ApplyText(*controller, R"({"type":3,"locale1":[2,0],"locale2":[2,1]})");
  engine::Player::Run(2);
  // With the bridge gone R1 has its share back: 12 * 100 / 300 = 4 V.
  EXPECT_NEAR(Value({1}, Measurable::pd), 4.0f, 1e-4f);
}

TEST_F(InitialActionsTest, TheGuidIsTriedBeforeThePathAndAMissingNodeIsSkipped) {
  At({2})->guid = engine::Guid::NewGuid();  // a played model keeps the definition's GUIDs
  const std::string guid = At({2})->guid.ToString();
  // The first action's path names node 1 but its GUID belongs to node 2, so the fault must land on
  // node 2 and leave node 1 normal. Path 7 matches no node, and the actions after it are still
  // read.
  InitialActions::ApplyText(
      *controller, "{\"type\":0,\"locale1\":[1],\"_locale1Guid\":\"" + guid + "\",\"state\":2}," +
                       SetState(7, 2) + "," +
                       R"({"type":0,"locale1":[2],"_locale1Guid":"","locale2":[],)"
                       R"("_locale2Guid":"","state":2,"property":0,"value":0.0})");
  EXPECT_EQ(At({1})->currentState, StateName::normal);
  EXPECT_EQ(At({2})->currentState, StateName::faulted);
}

TEST_F(InitialActionsTest, ARegionNodeShowsTheActivityRegion) {
  for (const auto& [region, value] :
       std::vector<std::pair<std::string, float>>{{"za", 1.0f}, {"us", 0.0f}, {"", 0.0f}}) {
    // The region must be set before the build, since the node's value is read right after it with
    // no frames in between. Only "za" gives 1.
    loader->region = region;
    Build(R"({"locales":[{"type":"Region","name":"Region"}]})");
    EXPECT_FLOAT_EQ(Value({0}, Measurable::constant), value) << region;
  }
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
