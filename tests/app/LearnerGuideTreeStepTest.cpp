// An author grows the sample guide's card tree through the "+" the open guide window draws
// below a card in admin edit mode, and relabels the card through its drawn edit handle.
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

class LearnerGuideTreeStepTest : public engine::testing::EngineTest {};

TEST_F(LearnerGuideTreeStepTest, ThePlusBelowACardAddsADrawnChildCard) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  const qv::test::PlayOutcome outcome = qv::test::PlaySampleAuthor("guide-tree-learner.json");
  const Json report = Json::parse(outcome.output);
  const Json& learner = report["learner"];
  EXPECT_EQ(outcome.exitCode, 0) << learner.dump(1);
  ASSERT_EQ(learner.size(), 18u) << learner.dump(1);
  for (const Json& step : learner)
    EXPECT_TRUE(step["ok"].get<bool>()) << step.dump();
  const int before = std::stoi(learner[1]["result"].get<std::string>());
  const int after = std::stoi(learner[7]["result"].get<std::string>());
  EXPECT_GT(before, 0);
  EXPECT_EQ(after, before + 1) << "the new card is drawn in the tree";
  EXPECT_EQ(std::stoi(learner[16]["result"].get<std::string>()), after + 1)
      << "\"Duplicate\" draws the copy";

  // The card is a child of the one whose "+" was pressed; its drawn edit handle's "Edit
  // Label" relabelled it, and the drawing follows (its handle is found by the new label).
  // "Duplicate" then gave that parent a second card of the same label, after it.
  Json parent;
  std::vector<Json> added;
  for (const Json& record : report["ui"]["records"]) {
    if (record.value("label", "") == "Clear the flue vent") added.push_back(record["id"]);
    if (record.value("label", "") == "Replace the pressure switch") parent = record;
  }
  ASSERT_EQ(added.size(), 2u) << "two records labelled \"Clear the flue vent\"";
  ASSERT_TRUE(parent.is_object());
  EXPECT_EQ(parent["children"], Json(added));
}

}  // namespace
}  // namespace Quorvanta::Tests
