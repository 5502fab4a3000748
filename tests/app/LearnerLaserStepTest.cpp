// The learner's laser step in VR: the right controller's pose and trigger go in through the
// XR input, the beam chooses the control and the trigger presses it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/local/LocalPlatformServer.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/SamplePlay.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using Json = nlohmann::ordered_json;

class LearnerLaserStepTest : public engine::testing::EngineTest {
 protected:
  static const Json* Window(const Json& report, const std::string& label) {
    for (const Json& window : report["ui"]["windows"]) {
      if (window["label"] == label) return &window;
    }
    return nullptr;
  }
  static Json Property(const Json& step, const std::string& key) {
    const Json record = Json::parse(step["result"].get<std::string>());
    for (const Json& entry : record["propertyData"]) {
      if (entry.is_object() && entry.value("key", "") == key) return entry.value("data", Json());
    }
    return nullptr;
  }

  qv::test::TempDir folder_{"qv-laser-step"};
};

TEST_F(LearnerLaserStepTest, TheLaserPressesABarButtonOnTheWristDisplay) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  // Readings docks on the wrist display first and slides the bar while it comes in: the
  // second press must still reach "Job notes", not the button that slid under the beam.
  const std::string steps = R"([
    {"laser": "Readings"},
    {"laser": "Job notes"},
    {"laser": "No such control"},
    {"laser": 3}
  ])";
  const qv::test::PlayOutcome vr = qv::test::PlaySampleLearner(folder_.path(), steps, {"--vr"});
  EXPECT_EQ(vr.exitCode, 1);
  const Json report = Json::parse(vr.output);
  const Json& learner = report["learner"];
  ASSERT_EQ(learner.size(), 4u) << learner.dump();
  EXPECT_EQ(learner[0]["result"], "pressed \"Readings\", on");
  EXPECT_TRUE(learner[1]["ok"].get<bool>()) << learner[1].dump();
  EXPECT_EQ(learner[1]["result"], "pressed \"Job notes\", on");
  EXPECT_EQ(learner[2]["result"], "no laser target shows this text");
  EXPECT_EQ(learner[3]["result"], "the step names no control text");
  for (const char* label : {"Readings", "Job notes"}) {
    const Json* window = Window(report, label);
    ASSERT_NE(window, nullptr) << label;
    EXPECT_TRUE((*window)["open"].get<bool>()) << label;
  }
}

TEST_F(LearnerLaserStepTest, OnTheFlatScreenThereIsNoLaser) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  const qv::test::PlayOutcome flat =
      qv::test::PlaySampleLearner(folder_.path(), R"([{"laser": "Job notes"}])");
  EXPECT_EQ(flat.exitCode, 1);
  const Json flatReport = Json::parse(flat.output);
  EXPECT_EQ(flatReport["learner"][0]["result"], "no VR laser outside VR");
  EXPECT_FALSE((*Window(flatReport, "Job notes"))["open"].get<bool>());
}

TEST_F(LearnerLaserStepTest, TheLaserChoosesARowOfAnEditHandlesOpenList) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  const qv::test::PlayOutcome outcome =
      qv::test::PlaySampleAuthor("vr-edit-laser-learner.json", {"--vr"});
  EXPECT_EQ(outcome.exitCode, 0);
  const Json learner = Json::parse(outcome.output)["learner"];
  ASSERT_EQ(learner.size(), 5u) << learner.dump();
  for (const Json& step : learner)
    EXPECT_TRUE(step["ok"].get<bool>()) << step.dump();
  EXPECT_EQ(learner[2]["result"], "pressed \"Set Format\"");
  // The heading was a title (1); the row the laser chose led to "Normal" (0).
  EXPECT_EQ(Property(learner[4], "format"), 0);
}

}  // namespace
}  // namespace Quorvanta::Tests
