// The main job end to end: the bundled sample store served on loopback, logged in,
// launched, loaded and left, with the report read back as JSON.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/PlayCommand.h"
#include "platform/local/LocalPlatformServer.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using Json = nlohmann::ordered_json;

class PlayCommandTest : public engine::testing::EngineTest {
 protected:
  // Runs "quorvanta play" with `arguments` and the sample's files; the report's text.
  std::string Play(std::vector<std::string> arguments, int* exitCode,
                   const std::string& store = std::string(QV_SOURCE_DIR) + "/scenarios/store",
                   const std::string& launch = std::string(QV_SOURCE_DIR) +
                                               "/scenarios/default/launch.json") {
    const std::string source = QV_SOURCE_DIR;
    arguments.insert(arguments.begin(), {"--store", store, "--launch", launch, "--login",
                                         source + "/scenarios/default/login.json"});
    arguments.insert(arguments.begin(), "play");
    CLI::App app;
    App::PlayCommand play(app);
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    app.parse(reversed);
    std::ostringstream captured;
    std::streambuf* original = std::cout.rdbuf(captured.rdbuf());
    *exitCode = play.Run();
    std::cout.rdbuf(original);
    return captured.str();
  }
};

TEST_F(PlayCommandTest, TheSampleLoadsAndItsAttemptReachesTheHostPage) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  int exitCode = -1;
  // No learner: the report shows the sample as loaded, its fault still in place.
  const std::string text = Play({"--report", "json", "--learner", "none"}, &exitCode);
  ASSERT_EQ(exitCode, 0) << text;
  const Json report = Json::parse(text);

  EXPECT_TRUE(report["finished_loading"].get<bool>());
  EXPECT_EQ(report["learning_resource"]["level_mode"], "training");
  EXPECT_EQ(report["scene"]["from"], "json");
  std::vector<std::string> paths;
  for (const Json& object : report["scene"]["objects"])
    paths.push_back(object["path"]);
  for (const char* expected : {"/Furnace/Door panel", "/Electrical system", "/Inspector"}) {
    EXPECT_NE(std::find(paths.begin(), paths.end(), expected), paths.end()) << expected;
  }
  // What came from the content delivery network: a texture, a sound, a gallery asset.
  std::map<std::string, Json> objects;
  for (const Json& object : report["scene"]["objects"])
    objects[object["path"]] = object;
  EXPECT_EQ(objects["/Furnace/Door panel"]["material"]["name"], "SampleWood");
  EXPECT_TRUE(objects["/Furnace/Door panel"]["material"].contains("texture"));
  EXPECT_EQ(objects["/Furnace/Cabinet"]["material"]["name"], "SampleSteel");
  EXPECT_EQ(objects["/Furnace/Blower"]["sounds"].size(), 1u);
  ASSERT_FALSE(report["attempts"].empty());
  EXPECT_EQ(report["attempts"][0].get<std::string>().rfind("UpdateAttempt(", 0), 0u);

  // The sample's fault: the pressure switch stays open, so the igniter gets nothing.
  std::map<std::string, float> volts;
  for (const Json& reading : report["readings"]) {
    if (reading["quantity"] == "voltage") volts[reading["component"]] = reading["value"];
  }
  EXPECT_FLOAT_EQ(volts["Pressure switch"], 24.0f);
  EXPECT_FLOAT_EQ(volts["Igniter"], 0.0f);
}

// The assessment sample names the pressure switch's Replace state as its target: without
// a learner, the attempt sent on wiring scores 0, and the report shows that attempt.
TEST_F(PlayCommandTest, AnAssessmentPlayReportsTheAttemptItSent) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  int exitCode = -1;
  const std::string text =
      Play({"--report", "json", "--level-mode", "assessment", "--learner", "none"}, &exitCode);
  ASSERT_EQ(exitCode, 0) << text;
  const Json report = Json::parse(text);
  EXPECT_EQ(report["learning_resource"]["level_mode"], "assessment");
  const Json& assessment = report["assessment"];
  ASSERT_TRUE(assessment.is_object()) << assessment.dump();
  EXPECT_FLOAT_EQ(assessment["score"].get<float>(), 0.0f);
  EXPECT_FLOAT_EQ(assessment["percent_complete"].get<float>(), 0.0f);
  EXPECT_NE(assessment["answers"].get<std::string>().find("\"answer\":\"Replace\""),
            std::string::npos)
      << assessment.dump();
  ASSERT_FALSE(report["attempts"].empty());
  EXPECT_EQ(report["attempts"][0].get<std::string>().rfind("UpdateAttempt(", 0), 0u);

  // The text form prints the same attempt.
  SetUp();
  const std::string plain = Play({"--level-mode", "assessment", "--learner", "none"}, &exitCode);
  EXPECT_NE(plain.find("Assessment: score 0, complete 0"), std::string::npos) << plain;
}

TEST_F(PlayCommandTest, TheSceneBundleSampleLoadsFromItsBundle) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  int exitCode = -1;
  const std::string text = Play({"--report", "json", "--scenario", "scene-2"}, &exitCode);
  ASSERT_EQ(exitCode, 0) << text;
  const Json report = Json::parse(text);
  EXPECT_EQ(report["learning_resource"]["id"], "lr-4");
  EXPECT_EQ(report["scene"]["from"], "bundle");
  EXPECT_FALSE(report["model"].empty());
}

// The sample's authored UI is a bar of its stored buttons; --open switches one on by label
// or id after the load, and its window ends open with its records drawn.
TEST_F(PlayCommandTest, OpenSwitchesOnABarButtonAndItsWindowOpens) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  struct Case {
    std::string open;
    std::string button;
    std::string window;
  };
  bool first = true;
  for (const Case& c : {Case{"Manual", "ui-bar-manual", "ui-window-manual"},
                        Case{"ui-bar-wiring", "ui-bar-wiring", "ui-window-wiring"}}) {
    SCOPED_TRACE(c.open);
    if (!first) SetUp();
    first = false;
    int exitCode = -1;
    const std::string text =
        Play({"--report", "json", "--learner", "none", "--open", c.open}, &exitCode);
    ASSERT_EQ(exitCode, 0) << text;
    const Json ui = Json::parse(text)["ui"];

    // The records are the loader's, in document order: the bar's records follow the others.
    std::vector<std::string> ids;
    for (const Json& record : ui["records"])
      ids.push_back(record["id"]);
    ASSERT_GE(ids.size(), 5u);
    EXPECT_EQ(ids[0], "ui-root");
    EXPECT_NE(std::find(ids.begin(), ids.end(), "ui-window-manual"), ids.end());

    std::map<std::string, Json> buttons;
    std::vector<std::string> order;
    for (const Json& button : ui["bar"]["buttons"]) {
      buttons[button["id"]] = button;
      order.push_back(button["id"]);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"ui-bar-manual", "ui-bar-wiring", "ui-bar-igniter",
                                               "ui-notes-button", "ui-guide-button"}));
    EXPECT_EQ(buttons["ui-bar-manual"]["caption"], "Manual");
    EXPECT_EQ(buttons["ui-bar-igniter"]["caption"], "Replace\nigniter");
    EXPECT_EQ(ui["bar"]["rows"], 1);
    for (const auto& [id, button] : buttons)
      EXPECT_EQ(button["on"].get<bool>(), id == c.button) << id;

    ASSERT_EQ(ui["windows"].size(), 4u);
    for (const Json& window : ui["windows"]) {
      EXPECT_EQ(window["region"], "MiddleCenter");
      EXPECT_EQ(window["open"].get<bool>(), window["id"] == c.window) << window.dump();
    }
  }

  // A name that no button carries opens nothing and fails the play.
  SetUp();
  std::ostringstream errors;
  std::streambuf* original = std::cerr.rdbuf(errors.rdbuf());
  int exitCode = -1;
  Play({"--report", "json", "--learner", "none", "--open", "Nowhere"}, &exitCode);
  std::cerr.rdbuf(original);
  EXPECT_EQ(exitCode, 1);
  EXPECT_NE(errors.str().find("no resource bar button named 'Nowhere'"), std::string::npos);
}

// The bot's regression runs compare reports: a play repeats exactly, whatever the
// network's timing.
TEST_F(PlayCommandTest, TwoPlaysOfTheSameStoreReportTheSame) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  int first = -1;
  int second = -1;
  const std::string one = Play({"--report", "json"}, &first);
  SetUp();
  const std::string two = Play({"--report", "json"}, &second);
  ASSERT_EQ(first, 0);
  ASSERT_EQ(second, 0);
  EXPECT_EQ(one, two);
}

// Deep or mistyped records in the store or the launch file end the play with a reason,
// never with a crash, and a planted record does not stop the others from playing.
TEST_F(PlayCommandTest, DamagedRecordsAreRefusedWithAReason) {
  qv::test::TempDir folder("qv-play");
  const std::filesystem::path store = folder.path() / "store";
  std::filesystem::copy(std::string(QV_SOURCE_DIR) + "/scenarios/store", store,
                        std::filesystem::copy_options::recursive);
  const std::string deep = R"({"a":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
  std::ofstream(store / "learning_resources/lr-deep.json") << deep;
  std::ofstream(store / "learning_resources/lr-list.json")
      << R"({"id": "lr-list", "scene_id": ["scene-1"], "level_mode": "training"})";
  std::ofstream(folder.path() / "deep-launch.json") << deep;
  struct Case {
    std::vector<std::string> arguments;
    std::string launch;
    std::string reason;
  };
  const std::string launch = std::string(QV_SOURCE_DIR) + "/scenarios/default/launch.json";
  const std::vector<Case> cases = {
      {{"--learning-resource", "lr-deep"}, launch, "nests deeper than 128"},
      {{"--learning-resource", "lr-list"}, launch, "scene_id"},
      {{}, (folder.path() / "deep-launch.json").string(), "nests deeper than 128"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    std::ostringstream errors;
    std::streambuf* original = std::cerr.rdbuf(errors.rdbuf());
    int exitCode = -1;
    Play(c.arguments, &exitCode, store.string(), c.launch);
    std::cerr.rdbuf(original);
    EXPECT_EQ(exitCode, 2);
    EXPECT_NE(errors.str().find(c.reason), std::string::npos) << errors.str();
  }
  if (!WebPlatform::Local::LocalPlatformServer::available()) return;
  // The copy a crashed play left behind (its process is gone) goes with the next play, and
  // the play's own copy goes at its end.
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const std::filesystem::path temp = std::filesystem::temp_directory_path();
  const std::filesystem::path stale = temp / ("quorvanta-play-" + std::to_string(gone));
  std::filesystem::create_directories(stale / "users");
  int exitCode = -1;
  const std::string text = Play({"--report", "json"}, &exitCode, store.string());
  EXPECT_EQ(exitCode, 0) << text;
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_FALSE(std::filesystem::exists(temp / ("quorvanta-play-" + std::to_string(getpid()))));
}

TEST_F(PlayCommandTest, ALevelModeWithoutALearningResourceIsRefused) {
  std::string error;
  EXPECT_FALSE(App::PlayCommand::FindLearningResource(
      std::string(QV_SOURCE_DIR) + "/scenarios/store", "no-such-scene", "training", error));
  EXPECT_NE(error.find("no-such-scene"), std::string::npos);
  EXPECT_EQ(App::PlayCommand::FindLearningResource(std::string(QV_SOURCE_DIR) + "/scenarios/store",
                                                   "scene-1", "assessment", error),
            "lr-3");
}

}  // namespace
}  // namespace Quorvanta::Tests
