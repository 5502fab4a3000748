#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "electrical/build/EMSLoadHost.h"
#include "electrical/definition/SystemDefinition.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Workers.h"
#include "tests/electrical/CircuitTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

// The loader as the model's stages see it: records the stages and fatal errors, and
// answers the definition fetch at once with a text or an error.
class FakeLoader : public IEMSLoadHost {
 public:
  struct Stage {
    std::string bucket;
    engine::Delegate<> run;
    std::function<float()> progress;
    float weight = 0.0f;
  };
  std::vector<Stage> stages;
  std::vector<std::string> fatalErrors;
  bool hasDocument = true;
  std::string text;
  std::string error;

  void AddLoadingObject(const std::string& bucket, engine::Delegate<> run,
                        std::function<float()> progress, float weight) override {
    stages.push_back({bucket, std::move(run), std::move(progress), weight});
  }
  void HandleFatalError(const std::string& message) override { fatalErrors.push_back(message); }
  bool FetchSystemDefinition(engine::Delegate<const std::string&> onText,
                             engine::Delegate<const std::string&> onError) override {
    if (!hasDocument) return false;
    if (!error.empty()) {
      onError(error);
    } else {
      onText(text);
      onError(std::string());  // the platform client's "no error" after a success
    }
    return true;
  }
  const Stage* Find(const std::string& bucket) const {
    for (const auto& s : stages) {
      if (s.bucket == bucket) return &s;
    }
    return nullptr;
  }
};

const char* kCircuit =
    R"({"locales":[{"type":"Source","name":"V","propertyValues":[{"name":"pd","value":12}]},
                   {"type":"ElectricalComponent","name":"R"}],
        "localeConnections":[{"start":[0,0],"finish":[1,0]},{"start":[1,1],"finish":[0,1]}]})";

class LoadingTest : public CircuitTest {
 protected:
  void SetUp() override {
    CircuitTest::SetUp();
    loader = std::make_shared<FakeLoader>();
    SystemController::SetLoadHost(loader);
    engine::Player::Run(1);  // the controller's Start joins the stages
  }
  void TearDown() override {
    engine::Workers::SetExecutor(nullptr);
    CircuitTest::TearDown();
  }
  void RunStage(const std::string& bucket) {
    const FakeLoader::Stage* stage = loader->Find(bucket);
    ASSERT_NE(stage, nullptr);
    stage->run();
  }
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
  EXPECT_FLOAT_EQ(Value({1}, Measurable::current), 0.05f);
  EXPECT_TRUE(loader->fatalErrors.empty());
}

TEST_F(LoadingTest, AVrLoadParsesOnAWorkerAndBuildsOnlyAfterwards) {
  auto worker = std::make_shared<engine::ManualExecutor>();
  engine::Workers::SetExecutor(worker);
  engine::Application::isVR(true);
  loader->text = kCircuit;
  RunStage("EMS");
  EXPECT_FALSE(controller->doneDefining);
  engine::Player::Run(3);
  EXPECT_FALSE(controller->emsIsInit);  // the parse has not run yet
  EXPECT_EQ(controller->systemDefinition, nullptr);
  worker->RunAll();
  EXPECT_TRUE(engine::Player::RunUntil([&] { return controller->emsIsInit; }, 3));
  EXPECT_TRUE(controller->doneDefining);
  EXPECT_TRUE(controller->systemReady);
  EXPECT_TRUE(loader->fatalErrors.empty());
}

TEST_F(LoadingTest, WithoutADocumentTheModelIsReadyAndEmpty) {
  loader->hasDocument = false;
  int ready = 0;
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
  worker->RunAll();
  engine::Player::Run(3);
  ASSERT_EQ(loader->fatalErrors.size(), 1u);
  EXPECT_EQ(loader->fatalErrors[0].rfind(f.fatal, 0), 0u) << loader->fatalErrors[0];
  EXPECT_FALSE(controller->emsIsInit);
  EXPECT_FALSE(controller->systemReady);
  if (f.vr) {
    EXPECT_TRUE(controller->doneDefining);  // the wait always ends
  }
}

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
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace Quorvanta::Electrical::testing
