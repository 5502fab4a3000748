// The main job end to end: the bundled sample store served on loopback, logged in,
// launched, loaded and left, with the report read back as JSON.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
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

// "--goto" goes through the teleport menu, whose caption follows the camera; "--tool"
// presses the toolbox tile, which the report and the authored menu's tool option show.
TEST_F(PlayCommandTest, TheBarsPopupsFollowGotoAndTool) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  int exitCode = -1;
  const std::string text = Play(
      {"--report", "json", "--learner", "none", "--goto", "Control board", "--tool", "Multimeter"},
      &exitCode);
  ASSERT_EQ(exitCode, 0) << text;
  const Json report = Json::parse(text);
  const Json& ui = report["ui"];

  const Json& teleport = ui["teleport_menu"];
  EXPECT_EQ(teleport["caption"], "Control board");
  std::map<std::string, Json> options;
  for (const Json& option : teleport["options"])
    options[option["name"]] = option;
  ASSERT_TRUE(options.count("Control board"));
  EXPECT_TRUE(options["Control board"]["current"].get<bool>());
  EXPECT_TRUE(options["Control board"]["child"].get<bool>());
  EXPECT_TRUE(options["Control board"]["picture"].is_null()) << "children get no picture";
  ASSERT_TRUE(options.count("Furnace"));
  EXPECT_TRUE(options["Furnace"]["picture"].is_null())
      << "pictures are drawn when the menu is first shown, which this play never does";

  const Json& toolbox = ui["toolbox"];
  EXPECT_EQ(toolbox["active_tool"], "Multimeter");
  ASSERT_FALSE(toolbox["tiles"].empty());
  EXPECT_EQ(toolbox["tiles"][0]["tool"], "Multimeter");
  EXPECT_TRUE(toolbox["tiles"][0]["current"].get<bool>());

  const Json* actions = nullptr;
  for (const Json& menu : ui["menus"]) {
    if (menu["id"] == "ui-menu-actions") actions = &menu;
  }
  ASSERT_NE(actions, nullptr);
  EXPECT_EQ((*actions)["caption"], "Actions");
  ASSERT_EQ((*actions)["options"].size(), 2u);
  EXPECT_EQ((*actions)["options"][0]["kind"], "ResourceBarMenuActionObjectOptionData");
  EXPECT_FALSE((*actions)["options"][0]["current"].get<bool>()) << "the switch is still stuck";
  EXPECT_EQ((*actions)["options"][1]["kind"], "ResourceBarMenuToolOptionData");
  EXPECT_TRUE((*actions)["options"][1]["current"].get<bool>()) << "the multimeter is in use";
}

TEST_F(PlayCommandTest, AToolWithoutATileEndsThePlayWithOne) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  int exitCode = -1;
  const std::string text =
      Play({"--report", "json", "--learner", "none", "--tool", "Clamp meter"}, &exitCode);
  EXPECT_EQ(exitCode, 1);
  EXPECT_EQ(Json::parse(text)["ui"]["toolbox"]["active_tool"], nullptr) << "nothing was taken up";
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
    // The main UI document's buttons come first; later documents add theirs after them.
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 3),
              (std::vector<std::string>{"ui-bar-manual", "ui-bar-wiring", "ui-bar-igniter"}));
    EXPECT_EQ(buttons["ui-bar-manual"]["caption"], "Manual");
    EXPECT_EQ(buttons["ui-bar-igniter"]["caption"], "Replace\nigniter");
    EXPECT_GE(ui["bar"]["rows"].get<int>(), 1);  // the wrapping itself: ResourceBarViewTest
    for (const auto& [id, button] : buttons)
      EXPECT_EQ(button["on"].get<bool>(), id == c.button) << id;

    ASSERT_GE(ui["windows"].size(), 2u);
    for (const Json& window : ui["windows"]) {
      // Plain windows dock in the centre; other kinds (the clipboard, the wiring diagram)
      // have their own place.
      if (window["id"] == "ui-window-manual") {
        EXPECT_EQ(window["region"], "MiddleCenter");
      }
      if (window["id"] == "ui-window-wiring") {
        EXPECT_EQ(window["region"], "MiddleRight");
      }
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

namespace Quorvanta::Tests {
namespace {

// A user with admin rights (the sample's users have them) turns edit mode on after the
// load and saves the authored UI to the local platform.
TEST_F(PlayCommandTest, AnAdminPlaySavesTheAuthoredDocuments) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  int exitCode = -1;
  const std::string text =
      Play({"--report", "json", "--learner", "none", "--qa", "--admin", "--save"}, &exitCode);
  ASSERT_EQ(exitCode, 0) << text;
  const Json report = Json::parse(text);
  const Json& authoring = report["authoring"];
  EXPECT_TRUE(authoring["edit_mode"].get<bool>());
  EXPECT_EQ(authoring["editor_bar"], Json::array({"Edit Inspection Targets", "EMS Editor"}));
  std::vector<std::string> saves;
  for (const Json& save : authoring["saves"])
    saves.push_back(save["type"].get<std::string>() + " " + save["result"].get<std::string>());
  EXPECT_NE(std::find(saves.begin(), saves.end(), "UIData updated"), saves.end()) << authoring;
  // The sample's resource has an answer key: the save updates it.
  EXPECT_NE(std::find(saves.begin(), saves.end(), "AnswerKey updated"), saves.end()) << authoring;
  EXPECT_EQ(
      std::count_if(saves.begin(), saves.end(),
                    [](const std::string& s) { return s.find("failed") != std::string::npos; }),
      0)
      << authoring;
}

}  // namespace
}  // namespace Quorvanta::Tests

namespace Quorvanta::Tests {
namespace {

// Every file under `folder` with its size and last write time.
std::map<std::string, std::string> Listing(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    files[std::filesystem::relative(entry.path(), folder).string()] =
        std::to_string(entry.file_size()) + " " +
        std::to_string(entry.last_write_time().time_since_epoch().count());
  }
  return files;
}

std::vector<std::string> Saves(const std::string& text) {
  const Json report = Json::parse(text);
  std::vector<std::string> saves;
  for (const Json& save : report["authoring"]["saves"])
    saves.push_back(save["type"].get<std::string>() + " " + save["result"].get<std::string>());
  return saves;
}

// A play serves a copy of the store, so a play repeats; served in place, what an admin
// play saved is what the next play loads and saves over.
TEST_F(PlayCommandTest, APlayInPlaceLeavesItsSavedDocumentsForTheNextPlay) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  qv::test::TempDir dir("qv-play-store");
  const std::filesystem::path store = dir / "store";
  std::filesystem::copy(std::string(QV_SOURCE_DIR) + "/scenarios/store", store,
                        std::filesystem::copy_options::recursive);
  // The copy's learning resource starts without an answer key, so the first save creates
  // one and the second can only update it if it was read back.
  {
    const std::filesystem::path resource = store / "learning_resources" / "lr-1.json";
    Json record = Json::parse(std::ifstream(resource));
    record["resource_data_ids"] = Json::array({"rd-params"});
    Json kept = Json::array();
    for (const Json& data : record["resource_data"])
      if (data["resource_type"] != "AnswerKey") kept.push_back(data);
    record["resource_data"] = kept;
    std::ofstream(resource) << record.dump(2);
  }
  const std::vector<std::string> save = {"--report", "json",    "--learner", "none",
                                         "--qa",     "--admin", "--save"};
  auto inPlace = save;
  inPlace.push_back("--in-place");
  const auto untouched = Listing(store);
  int exitCode = -1;

  std::string text = Play(save, &exitCode, store.string());
  ASSERT_EQ(exitCode, 0) << text;
  const auto copied = Saves(text);
  EXPECT_NE(std::find(copied.begin(), copied.end(), "AnswerKey created"), copied.end()) << text;
  EXPECT_EQ(Listing(store), untouched) << "a play of a copy leaves the folder as it was";

  SetUp();  // each play starts from a fresh engine, as a new process would
  text = Play(inPlace, &exitCode, store.string());
  ASSERT_EQ(exitCode, 0) << text;
  EXPECT_EQ(Saves(text), copied) << "the first play in place starts from the same store";
  EXPECT_NE(Listing(store), untouched) << "the saves stay in the folder";

  SetUp();  // each play starts from a fresh engine, as a new process would
  text = Play(inPlace, &exitCode, store.string());
  ASSERT_EQ(exitCode, 0) << text;
  const auto again = Saves(text);
  EXPECT_NE(std::find(again.begin(), again.end(), "AnswerKey updated"), again.end()) << text;
  EXPECT_EQ(std::find(again.begin(), again.end(), "AnswerKey created"), again.end())
      << "the second play read the answer key saved by the first";
}

}  // namespace
}  // namespace Quorvanta::Tests
