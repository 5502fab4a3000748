/*
 * Drives the loading of a circuit definition by hand against a fake load host. The fixture
 * installs the host and runs one frame so that the controller joins its stages; a test then sets
 * the document text, error or executor and runs stage "EMS". The outcome is read from the
 * controller's flags and the host's list of fatal errors. A flat load finishes inside the stage
 * call, while a VR load leaves the parse to a worker and needs that worker, then some frames, to
 * run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "electrical/definition/SystemDefinition.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Workers.h"
#include "tests/electrical/CircuitTest.h"
#include "tests/electrical/FakeLoadHost.h"
#include "tests/support/CaseName.h"

namespace Quorvanta::Electrical::testing {
namespace {

const char* kCircuit =
    R"({"locales":[{"type":"Source","name":"V","propertyValues":[{"name":"pd","value":12}]},
                   {"type":"ElectricalComponent","name":"R"}],
        "localeConnections":[{"start":[0,0],"finish":[1,0]},{"start":[1,1],"finish":[0,1]}]})";

class LoadingTest : public CircuitTest {
 protected:
  void SetUp() override {
    CircuitTest::SetUp();
    loader = std::make_shared<FakeLoader>();
    // The host has to be in place before the frame below, because that is when the controller
    // looks for somewhere to join its stages.
    SystemController::SetLoadHost(loader);
    engine::Player::Run(1);  // the controller's Start joins the stages
  }
  void TearDown() override {
    // The executor is set through a static call and would otherwise outlive the test that
    // installed it.
    engine::Workers::SetExecutor(nullptr);
    CircuitTest::TearDown();
  }
  void RunStage(const std::string& bucket) {
    const FakeLoader::Stage* stage = loader->Find(bucket);
    // A fatal assertion in a helper leaves the helper alone, so the calling test still goes on to
    // its own checks.
    ASSERT_NE(stage, nullptr);
    stage->run();
  }
  // The bucket must be one that has joined, since the stage found is dereferenced at once.
  float Progress(const std::string& bucket) { return loader->Find(bucket)->progress(); }

  std::shared_ptr<FakeLoader> loader;
};

TEST_F(LoadingTest, TheControllerJoinsTwoStagesOfWeightOne) {
  ASSERT_EQ(loader->stages.size(), 2u);
  EXPECT_EQ(loader->stages[0].bucket, "EMS");
  EXPECT_EQ(loader->stages[1].bucket, "EMSInit");
  EXPECT_EQ(loader->stages[0].weight, 1.0f);
  EXPECT_EQ(loader->stages[1].weight, 1.0f);
  EXPECT_EQ(Progress("EMS"), 0.0f);
  EXPECT_EQ(Progress("EMSInit"), 0.0f);
  RunStage("EMSInit");
  EXPECT_EQ(Progress("EMSInit"), 1.0f);
}

TEST_F(LoadingTest, AFlatLoadBuildsInTheSameFrame) {
  loader->text = kCircuit;
  RunStage("EMS");
  EXPECT_TRUE(controller->emsIsInit);
  EXPECT_TRUE(controller->systemReady);
  EXPECT_EQ(Progress("EMS"), 1.0f);
  // The document gives R no resistance, so its default decides the current: 12 / 0.05 means 240
  // ohm.
  EXPECT_FLOAT_EQ(Value({1}, Measurable::current), 0.05f);
  EXPECT_TRUE(loader->fatals.empty());
}

TEST_F(LoadingTest, AVrLoadParsesOnAWorkerAndBuildsOnlyAfterwards) {
  auto worker = std::make_shared<engine::ManualExecutor>();
  engine::Workers::SetExecutor(worker);
  engine::Application::isVR(true);
  loader->text = kCircuit;
  RunStage("EMS");
  EXPECT_FALSE(controller->doneDefining);
  // Frames alone must not finish the load while the executor still holds the parse.
  engine::Player::Run(3);
  EXPECT_FALSE(controller->emsIsInit);  // the parse has not run yet
  EXPECT_EQ(controller->systemDefinition, nullptr);
  worker->RunAll();
  EXPECT_TRUE(engine::Player::RunUntil([&] { return controller->emsIsInit; }, 3));
  EXPECT_TRUE(controller->doneDefining);
  EXPECT_TRUE(controller->systemReady);
  EXPECT_TRUE(loader->fatals.empty());
}

TEST_F(LoadingTest, WithoutADocumentTheModelIsReadyAndEmpty) {
  loader->hasDocument = false;
  int ready = 0;
  // Subscribed before the stage runs, because the model becomes ready inside that call.
  controller->onSystemReady.Add([&] { ++ready; });
  RunStage("EMS");
  EXPECT_TRUE(controller->systemReady);
  EXPECT_TRUE(controller->emsIsInit);
  EXPECT_EQ(ready, 1);
  EXPECT_TRUE(controller->locales.empty());
}

TEST_F(LoadingTest, WithoutADocumentAnAuthoringHostBuildsAnEmptyDefinition) {
  loader->hasDocument = false;
  engine::Application::isPlaying(false);
  RunStage("EMS");
  ASSERT_NE(controller->systemDefinition, nullptr);
  EXPECT_TRUE(controller->emsIsInit);
  EXPECT_FALSE(controller->systemReady);  // an empty definition never becomes ready
}

struct LoadFailure {
  std::string name;
  std::string error;
  std::string text;
  bool vr;
  std::string fatal;  // the start of the one fatal error expected
};

class LoadFailureTest : public LoadingTest, public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(LoadFailureTest, EndsTheLoadWithOneFatalErrorAndBuildsNothing) {
  const LoadFailure& f = GetParam();
  auto worker = std::make_shared<engine::ManualExecutor>();
  engine::Workers::SetExecutor(worker);
  engine::Application::isVR(f.vr);
  loader->error = f.error;
  loader->text = f.text;
  RunStage("EMS");
  // The order matters for the VR cases: the worker must finish the parse before the frames can
  // pick up its result.
  worker->RunAll();
  engine::Player::Run(3);
  ASSERT_EQ(loader->fatals.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test and
  // the rest of the message stays free.
  EXPECT_EQ(loader->fatals[0].message.rfind(f.fatal, 0), 0u) << loader->fatals[0].message;
  EXPECT_TRUE(loader->fatals[0].retry.empty());  // a definition that failed is not retried
  EXPECT_FALSE(controller->emsIsInit);
  EXPECT_FALSE(controller->systemReady);
  if (f.vr) {
    EXPECT_TRUE(controller->doneDefining);  // the wait always ends
  }
}

// FetchError also has an empty text yet expects the fetch message, so the error is looked at
// before the text. "[1, 2]" is valid JSON but not an object, which must end like a syntax error.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadFailureTest,
    ::testing::Values(LoadFailure{"FetchError", "404", "", false, "EMS loading Error occured"},
                      LoadFailure{"EmptyText", "", "", false, "EMS System data json is null"},
                      LoadFailure{"UnparseableFlat", "", "{\"locales\": [", false,
                                  "EMS System data json could not be read"},
                      LoadFailure{"UnparseableVr", "", "{\"locales\": [", true,
                                  "EMS System data json could not be read"},
                      LoadFailure{"NotADefinitionVr", "", "[1, 2]", true,
                                  "EMS System data json could not be read"}),
    qv::test::CaseName{});

}  // namespace
}  // namespace Quorvanta::Electrical::testing
