// An author works the electrical model's node editor on the sample through the pointer's
// events on its drawn nodes, dots, background, panel field and buttons.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/local/LocalPlatformServer.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/SamplePlay.h"

namespace Quorvanta::Tests {
namespace {

using Json = nlohmann::ordered_json;

class LearnerNodeEditorStepTest : public engine::testing::EngineTest {
 protected:
  Json Play(int* exitCode, const std::string& learner = "node-editor-learner.json") {
    const qv::test::PlayOutcome outcome = qv::test::PlaySampleAuthor(learner);
    *exitCode = outcome.exitCode;
    return Json::parse(outcome.output);
  }
  static Json ModelNode(const Json& report, const std::string& path) {
    for (const Json& node : report["model"])
      if (node["path"] == path) return node;
    return Json();
  }
};

TEST_F(LearnerNodeEditorStepTest, PointerEditsOnTheDrawnEditorChangeTheModel) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  int exitCode = -1;
  const Json report = Play(&exitCode);
  const Json& learner = report["learner"];
  ASSERT_EQ(learner.size(), 18u) << learner.dump(1);
  EXPECT_EQ(exitCode, 0) << learner.dump(1);
  std::vector<std::string> results;
  for (const Json& step : learner) {
    EXPECT_TRUE(step["ok"].get<bool>()) << step.dump();
    results.push_back(step["result"]);
  }
  const auto count = [](const std::string& result) { return std::stoi(result); };
  EXPECT_GT(count(results[0]), 20) << "every node and dot is drawn";
  EXPECT_NE(results[1].find("panel Locale \"Gas valve\""), std::string::npos) << results[1];
  EXPECT_NE(results[2].find("panel Locale \"Gas valve coil\""), std::string::npos) << results[2];
  // "Add Property" draws the views again with one more dot, which it selects.
  EXPECT_EQ(count(results[3]), count(results[0]) + 1) << results[3];
  EXPECT_NE(results[3].find("panel Property \"0.00\""), std::string::npos) << results[3];
  // The new property's kind and type are chosen on the panel's drawn dropdowns; a type
  // change draws the views again, which closes the panel.
  EXPECT_NE(results[4].find("Name temperature, Type Plain"), std::string::npos) << results[4];
  EXPECT_EQ(results[5].find("panel"), std::string::npos) << results[5];
  EXPECT_NE(results[6].find("Name temperature, Type Dependent"), std::string::npos) << results[6];
  // The node is dragged from the sample's origin; the pan then moves every node.
  EXPECT_EQ(results[10].rfind("at (40.0, -20.0)", 0), 0u) << results[10];
  EXPECT_EQ(results[11].rfind("at (10.0, 10.0)", 0), 0u) << results[11];
  EXPECT_NE(results[13].find("panel Property \"12.5\""), std::string::npos) << results[13];
  // "Delete" asks first; "CANCEL" keeps the node.
  EXPECT_NE(results[15].find("panel Locale \"Thermostat\""), std::string::npos) << results[15];
  EXPECT_EQ(results[16], "answered 'Delete Confirmation'");
  EXPECT_EQ(results[17], "closed");
  EXPECT_TRUE(ModelNode(report, "Thermostat").is_object()) << "the cancelled delete kept it";

  const Json igniter = ModelNode(report, "Igniter");
  ASSERT_TRUE(igniter.is_object());
  EXPECT_FLOAT_EQ(igniter["properties"]["resistance"].get<float>(), 12.5f);
  const Json valve = ModelNode(report, "Gas valve coil");
  ASSERT_TRUE(valve.is_object()) << "the rename reaches the rebuilt model";
  EXPECT_TRUE(valve["properties"].contains("temperature")) << valve.dump();
  // Every edit rebuilt the model; the start-up states stay on their components.
  EXPECT_EQ(ModelNode(report, "Pressure switch")["state"], "faulted");
  EXPECT_EQ(ModelNode(report, "Thermostat")["state"], "active");
}

// The sample's start-up fault sits on the pressure switch, past the thermostat: deleting
// the thermostat moves the fault's reference down with the switch and drops the action
// that named the thermostat, in the running scene's documents as in the store's.
TEST_F(LearnerNodeEditorStepTest, DeletingANodeKeepsTheStartUpFaultOnItsComponent) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  int exitCode = -1;
  const Json report = Play(&exitCode, "node-editor-delete-learner.json");
  const Json& learner = report["learner"];
  ASSERT_EQ(learner.size(), 6u) << learner.dump(1);
  EXPECT_EQ(exitCode, 0) << learner.dump(1);
  for (const Json& step : learner)
    EXPECT_TRUE(step["ok"].get<bool>()) << step.dump();
  EXPECT_FALSE(ModelNode(report, "Thermostat").is_object()) << "the confirmed delete removed it";
  ASSERT_EQ(report["faults"].size(), 1u) << report["faults"].dump(1);
  EXPECT_EQ(report["faults"][0]["components"], Json::parse(R"(["Pressure switch"])"))
      << report["faults"].dump(1);
  EXPECT_EQ(ModelNode(report, "Pressure switch")["state"], "faulted");
}

}  // namespace
}  // namespace Quorvanta::Tests
