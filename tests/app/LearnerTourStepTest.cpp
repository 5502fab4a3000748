// In admin edit mode an author edits the sample's resource-bar tour through the menus and
// the "+" its panel draws: a step's text and UI path, the tour's title and a new step.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/local/LocalPlatformServer.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/SamplePlay.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using Json = nlohmann::ordered_json;

class LearnerTourStepTest : public engine::testing::EngineTest {};

TEST_F(LearnerTourStepTest, AnAuthorEditsATourThroughItsDrawnMenus) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  const qv::test::PlayOutcome outcome = qv::test::PlaySampleAuthor("tour-edit-learner.json");
  const Json report = Json::parse(outcome.output);
  const Json& learner = report["learner"];
  EXPECT_EQ(outcome.exitCode, 0) << learner.dump(1);
  for (const Json& step : learner)
    EXPECT_TRUE(step["ok"].get<bool>()) << step.dump();

  // Each edit redraws the panel: the step's text, the tour's title, then the added step.
  const Json& panels = report["tours"]["panels"];
  ASSERT_GE(panels.size(), 3u) << panels.dump(1);
  const auto shown = [&panels](const std::string& line) {
    for (const Json& panel : panels)
      if (panel.get<std::string>().rfind(line, 0) == 0) return true;
    return false;
  };
  EXPECT_TRUE(shown("Resource bar | Home leaves the scenario and submits the attempt. |"))
      << panels.dump(1);
  EXPECT_TRUE(shown("The resource bar | Home leaves the scenario and submits the attempt. |"));
  EXPECT_TRUE(shown("The resource bar | The bar also holds the toolbox. |"));

  // In admin edit mode the tour is shown whatever its progress, and none is written.
  const Json& requests = report["tours"]["requests"];
  ASSERT_FALSE(requests.empty());
  EXPECT_TRUE(requests[0]["shown"].get<bool>());
  EXPECT_TRUE(requests[0]["progress_written"].empty()) << requests[0].dump();
}

// The step menu's add-on entries and "Delete", and the tour menu's ticks, through the panel:
// the added step shows, then goes.
TEST_F(LearnerTourStepTest, AnAuthorSetsAStepsAddOnsAndDeletesAStep) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  const qv::test::PlayOutcome outcome = qv::test::PlaySampleAuthor("tour-step-edit-learner.json");
  const Json report = Json::parse(outcome.output);
  const Json& learner = report["learner"];
  EXPECT_EQ(outcome.exitCode, 0) << learner.dump(1);
  for (const Json& step : learner)
    EXPECT_TRUE(step["ok"].get<bool>()) << step.dump();
  const Json& panels = report["tours"]["panels"];
  ASSERT_GE(panels.size(), 2u) << panels.dump(1);
  EXPECT_EQ(
      panels[panels.size() - 2].get<std::string>().rfind("Resource bar | A step to delete.", 0), 0u)
      << panels.dump(1);
  EXPECT_EQ(panels.back().get<std::string>().rfind("Resource bar | Home ends the scenario.", 0), 0u)
      << panels.dump(1);
}

// Outside admin edit mode the panel draws no editor controls, so an editing step fails.
TEST_F(LearnerTourStepTest, TheEditorControlsAreDrawnOnlyInAdminEditMode) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  qv::test::TempDir folder("tour-edit");
  const qv::test::PlayOutcome outcome =
      qv::test::PlaySampleLearner(folder.path(), R"([{"tour": "next"}, {"tour": "edit_step"}])");
  const Json report = Json::parse(outcome.output);
  const Json& learner = report["learner"];
  ASSERT_EQ(learner.size(), 2u) << learner.dump(1);
  EXPECT_FALSE(learner[1]["ok"].get<bool>());
  EXPECT_EQ(learner[1]["result"], "the tour panel shows no edit_step control");
  EXPECT_EQ(outcome.exitCode, 1);
}

}  // namespace
}  // namespace Quorvanta::Tests
