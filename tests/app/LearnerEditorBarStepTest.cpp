// An author adds a notification window from the editor bar, edits it, switches edits to
// the scenario's overrides and saves with the bar's "Save": the overrides, which the
// learning resource did not have, become a new document; the scene's documents are updated.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/local/LocalPlatformServer.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/SamplePlay.h"

namespace Quorvanta::Tests {
namespace {

using Json = nlohmann::ordered_json;

class LearnerEditorBarStepTest : public engine::testing::EngineTest {};

TEST_F(LearnerEditorBarStepTest, ANewNotificationAndAnOverrideAreSavedFromTheBar) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  const qv::test::PlayOutcome outcome =
      qv::test::PlaySampleAuthor("notification-edit-learner.json", {"--qa"});
  const Json report = Json::parse(outcome.output);
  ASSERT_EQ(outcome.exitCode, 0) << report["learner"].dump(1);

  std::vector<std::string> saves;
  for (const Json& save : report["authoring"]["saves"])
    saves.push_back(save["document"].get<std::string>() + " " + save["type"].get<std::string>() +
                    " " + save["result"].get<std::string>());
  EXPECT_NE(std::find(saves.begin(), saves.end(), "rd-ui UIData updated"), saves.end());
  EXPECT_NE(std::find(saves.begin(), saves.end(), "(new) UIData created"), saves.end())
      << "the relabelling in override mode is stored as the resource's overrides";
  EXPECT_EQ(
      std::count_if(saves.begin(), saves.end(),
                    [](const std::string& s) { return s.find("failed") != std::string::npos; }),
      0);
}

}  // namespace
}  // namespace Quorvanta::Tests
