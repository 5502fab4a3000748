// The learner's {"guide_add_on": name} step through "quorvanta play": a press that does not
// do what the button says, or gives another result than "expect", fails the step.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/local/LocalPlatformServer.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/SamplePlay.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using LearnerGuideAddOnStepTest = engine::testing::EngineTest;

TEST_F(LearnerGuideAddOnStepTest, AStepFailsWhenTheButtonIsMissingOrTheResultDiffers) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  qv::test::TempDir dir("qv-learner-guide-add-on");
  struct Case {
    const char* step;
    bool ok;
    const char* result;
  };
  // The first card has a help text only.
  const Case cases[] = {
      {R"({"guide_add_on": "more_info", "expect": "alert shown: something else"})", false,
       "(expected alert shown: something else)"},
      {R"({"guide_add_on": "more_info", "expect": "alert shown: The inducer is the small )"
       R"(blower on the side of the furnace. When the thermostat calls for heat it starts )"
       R"(first and clears the flue before the igniter lights."})",
       true, "alert shown: The inducer"},
      {R"({"guide_add_on": "window"})", false, "shows no \"window\" button"},
      {R"({"guide_add_on": "lamp"})", false, "the guide add-on is"},
  };
  std::string steps = R"([{"wait": 2})";
  for (const Case& c : cases)
    steps += std::string(", ") + c.step;
  const auto outcome = qv::test::PlaySampleLearner(dir.path(), steps + "]");
  EXPECT_EQ(outcome.exitCode, 1) << "a failed step fails the play";
  const auto learner = nlohmann::ordered_json::parse(outcome.output)["learner"];
  ASSERT_EQ(learner.size(), std::size(cases) + 1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].step);
    const auto& step = learner[i + 1];
    EXPECT_EQ(step["ok"].get<bool>(), cases[i].ok) << step["result"];
    EXPECT_NE(step["result"].get<std::string>().find(cases[i].result), std::string::npos)
        << step["result"];
  }
}

}  // namespace
}  // namespace Quorvanta::Tests
