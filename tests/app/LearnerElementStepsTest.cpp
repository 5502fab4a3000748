// The learner's window and add-on steps on the sample's "Job notes" window, and the
// report of the drawn elements.
#include <gtest/gtest.h>

#include <filesystem>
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

class LearnerElementStepsTest : public engine::testing::EngineTest {
 protected:
  // The JSON report of "quorvanta play" on the sample store with these learner steps; the
  // play exits 1 when any of them failed.
  Json Play(const std::string& steps, const std::vector<std::string>& extra = {},
            int exitCode = 0) {
    const qv::test::PlayOutcome outcome = qv::test::PlaySampleLearner(folder_.path(), steps, extra);
    EXPECT_EQ(outcome.exitCode, exitCode);
    return Json::parse(outcome.output);
  }
  static const Json* Element(const Json& report, const std::string& id) {
    for (const Json& element : report["ui"]["elements"]) {
      if (element["id"] == id) return &element;
    }
    return nullptr;
  }

  qv::test::TempDir folder_{"qv-element-steps"};
};

TEST_F(LearnerElementStepsTest, StepsWaitForTheirControlAndActOnTheJobNotes) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  const Json report = Play(R"([
    {"add_on": "Furnace closet", "button": "link"},
    {"open": "Job notes"},
    {"open": "Job notes"},
    {"open": "No such window"},
    {"add_on": "Furnace closet"},
    {"add_on": "Work order", "button": "more_info"},
    {"add_on": "Furnace closet", "button": "more_info"},
    {"add_on": "Furnace closet", "button": "teleport"},
    {"add_on": "Furnace closet", "button": "link"},
    {"wait": 2}
  ])",
                           {}, 1);
  struct Expected {
    bool ok;
    std::string result;
  };
  const std::vector<Expected> expected = {
      {false, "no usable \"link\" button on this element"},
      {true, "opened"},
      {true, "already open"},
      {false, "no usable bar button for this window"},
      {false, "the step names no add-on button"},
      {false, "no usable \"more_info\" button on this element"},
      {true, "note shown"},
      {true, "pressed"},
      {true, "opened https://docs.quorvanta.test/furnace-closet"},
      {true, "waited 2 s"},
  };
  const Json& learner = report["learner"];
  ASSERT_EQ(learner.size(), expected.size()) << learner.dump();
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(learner[i]["ok"].get<bool>(), expected[i].ok);
    EXPECT_EQ(learner[i]["result"], expected[i].result);
  }
  EXPECT_EQ(report["opened_urls"],
            Json::parse(R"(["https://docs.quorvanta.test/furnace-closet"])"));
  EXPECT_EQ(report["navigation"]["current"], "Control board")
      << "the teleport's target, reached through its parent";

  const Json* closet = Element(report, "notes-closet");
  ASSERT_NE(closet, nullptr) << report["ui"].dump();
  EXPECT_EQ((*closet)["kind"], "LabelElementData");
  EXPECT_EQ((*closet)["add_ons"], Json::parse(R"(["teleport","more_info","link"])"));
  EXPECT_TRUE((*closet)["active"].get<bool>());
  EXPECT_FALSE((*closet)["locked"].get<bool>());
  EXPECT_EQ((*closet)["lock_message"], "");
  // The shown note adds its height to the two rows of buttons.
  EXPECT_GT((*closet)["min_height"].get<float>(), 52.0f);
  std::vector<std::string> order;
  for (const Json& element : report["ui"]["elements"])
    order.push_back(element["id"]);
  EXPECT_EQ(order, (std::vector<std::string>{"notes-heading", "notes-note", "notes-line",
                                             "notes-closet", "notes-row", "notes-gas",
                                             "notes-filter", "notes-group", "notes-reading"}));
  const Json* note = Element(report, "notes-note");
  ASSERT_NE(note, nullptr);
  EXPECT_FLOAT_EQ((*note)["alpha"].get<float>(), 1.0f);
}

// In VR the bar is on the wrist display, which ignores input until it is looked at: the
// open and add-on steps look at it first, so an add-on step after a teleport (which moves
// the eyes away) still reaches the window opened there.
TEST_F(LearnerElementStepsTest, InVrTheOpenStepLooksAtTheWristDisplayFirst) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  const Json report = Play(R"([
    {"open": "Job notes"},
    {"open": "Job notes"},
    {"add_on": "Furnace closet", "button": "teleport"},
    {"wait": 2},
    {"add_on": "Furnace closet", "button": "more_info"}
  ])",
                           {"--vr"});
  const Json& learner = report["learner"];
  ASSERT_EQ(learner.size(), 5u) << learner.dump();
  const std::vector<std::string> results = {"opened", "already open", "pressed", "waited 2 s",
                                            "note shown"};
  for (size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(learner[i]["ok"].get<bool>());
    EXPECT_EQ(learner[i]["result"], results[i]);
  }
  const Json& wrist = report["screen"]["wrist_display"];
  EXPECT_TRUE(wrist["facing"].get<bool>()) << wrist.dump();
  EXPECT_FALSE(wrist["locked"].get<bool>()) << "looked at, not locked";
}

// A window opened by the option, with no open step before: the add-on step looks at the
// wrist display by itself.
TEST_F(LearnerElementStepsTest, InVrAnAddOnStepWithoutAnOpenStepLooksAtTheWristDisplay) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  const Json opened = Play(R"([{"add_on": "Furnace closet", "button": "more_info"}])",
                           {"--vr", "--open", "Job notes"});
  ASSERT_EQ(opened["learner"].size(), 1u) << opened["learner"].dump();
  EXPECT_TRUE(opened["learner"][0]["ok"].get<bool>()) << opened["learner"].dump();
  EXPECT_EQ(opened["learner"][0]["result"], "note shown");
}

}  // namespace
}  // namespace Quorvanta::Tests
