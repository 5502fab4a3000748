// The learner's {"guide_add_on": name} step through "quorvanta play": a press that does not
// do what the button says, or gives another result than "expect", fails the step.
#include <gtest/gtest.h>

#include <string>

#include "platform/local/LocalPlatformServer.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/LearnerStepCases.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using LearnerGuideAddOnStepTest = engine::testing::EngineTest;

TEST_F(LearnerGuideAddOnStepTest, AStepFailsWhenTheButtonIsMissingOrTheResultDiffers) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  qv::test::TempDir dir("qv-learner-guide-add-on");
  // The first card has a help text only.
  const qv::test::LearnerStepCase cases[] = {
      {R"({"guide_add_on": "more_info", "expect": "alert shown: something else"})", false,
       "(expected alert shown: something else)"},
      {R"({"guide_add_on": "more_info", "expect": "alert shown: The inducer is the small )"
       R"(blower on the side of the furnace. When the thermostat calls for heat it starts )"
       R"(first and clears the flue before the igniter lights."})",
       true, "alert shown: The inducer"},
      {R"({"guide_add_on": "window"})", false, "shows no \"window\" button"},
      {R"({"guide_add_on": "lamp"})", false, "the guide add-on is"},
  };
  qv::test::ExpectLearnerStepCases(dir.path(), R"({"wait": 2})", cases);
}

}  // namespace
}  // namespace Quorvanta::Tests
