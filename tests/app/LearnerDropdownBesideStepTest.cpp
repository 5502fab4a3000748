// The learner's {"dropdown_beside": label} step through "quorvanta play": a click beside an
// open question list closes it through its window's veil; a label that names no shown
// dropdown, or another result than "expect", fails the step.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/local/LocalPlatformServer.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/SamplePlay.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using LearnerDropdownBesideStepTest = engine::testing::EngineTest;

TEST_F(LearnerDropdownBesideStepTest, AClickBesideTheListClosesItOrTheStepFails) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  qv::test::TempDir dir("qv-learner-dropdown-beside");
  struct Case {
    const char* step;
    bool ok;
    const char* result;
  };
  const Case cases[] = {
      {R"({"dropdown_beside": "Which part has failed?"})", true,
       "opened, veil shown; closed, veil gone"},
      // Closed again by the first, the list opens and closes a second time alike.
      {R"({"dropdown_beside": "Which part has failed?", "expect": "opened, veil shown"})", false,
       "(expected opened, veil shown)"},
      // A field is no dropdown.
      {R"({"dropdown_beside": "Reading 1"})", false, "no shown dropdown with this label"},
  };
  std::string steps = R"([{"open": "Readings"})";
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
