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
#include "engine/host/Host.h"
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
                                         source + "/scenarios/default/" + loginFile});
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

  // The store user's file beside the sample: the learner, or "author.json" for authoring.
  std::string loginFile = "login.json";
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

// A copy of the sample's folders ("store" and "default") to change for one test.
class SampleCopy {
 public:
  SampleCopy() {
    std::filesystem::copy(std::string(QV_SOURCE_DIR) + "/scenarios", folder_.path() / "scenarios",
                          std::filesystem::copy_options::recursive);
  }
  std::string store() const { return (folder_.path() / "scenarios/store").string(); }
  std::string launch() const { return (folder_.path() / "scenarios/default/launch.json").string(); }
  const std::filesystem::path& path() const { return folder_.path(); }
  // Rewrites the JSON text of the stored document `id` with `change`.
  void ChangeDocument(const std::string& id, const std::function<void(Json&)>& change) const {
    const std::filesystem::path file =
        folder_.path() / "scenarios/store/resource_data" / (id + ".json");
    Json record = Json::parse(ReadText(file));
    Json text = Json::parse(record["json_text"].get<std::string>());
    change(text);
    record["json_text"] = text.dump();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << record.dump();
  }
  // Moves the sample's fault from the pressure switch (node 5) to the igniter (node 6).
  void FaultTheIgniter() const {
    const std::filesystem::path file =
        folder_.path() / "scenarios/store/resource_data/rd-init.json";
    Json record = Json::parse(ReadText(file));
    std::string text = record["json_text"].get<std::string>();
    const size_t at = text.find("\"locale1\":[5]");
    text.replace(at, std::string("\"locale1\":[5]").size(), "\"locale1\":[6]");
    record["json_text"] = text;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << record.dump();
  }
  // The guide's cards put their right answers second: "Yes" after "No" on the first two
  // cards and the pressure switch second of the three faults.
  void RightAnswersSecond() const {
    ChangeDocument("rd-ui-guide", [](Json& records) {
      const std::map<std::string, std::vector<std::string>> order = {
          {"guide-inducer", {"guide-inducer-no", "guide-inducer-yes"}},
          {"guide-inducer-yes", {"guide-volts-no", "guide-volts-yes"}},
          {"guide-volts-yes", {"guide-fault-igniter", "guide-fault-switch", "guide-fault-valve"}}};
      for (Json& record : records) {
        const auto found = order.find(record["id"].get<std::string>());
        if (found != order.end()) record["childrenIDs"] = found->second;
      }
    });
  }

 private:
  static std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  qv::test::TempDir folder_{"qv-sample"};
};

// The state of each interactable in a report, by path.
std::map<std::string, std::string> StatesOf(const Json& report) {
  std::map<std::string, std::string> states;
  for (const Json& item : report["interactables"])
    states[item["path"].get<std::string>()] = item["state"].get<std::string>();
  return states;
}

// Points the data folder somewhere for one test and puts the old one back.
class DataFolder {
 public:
  DataFolder() : saved_(engine::Host::dataPath()) {}
  ~DataFolder() { engine::Host::dataPath(saved_); }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

 private:
  std::filesystem::path saved_;
};

// Lines the play wrote on standard error that start with the program's name.
std::vector<std::string> ReasonLines(const std::string& errors) {
  std::vector<std::string> lines;
  std::istringstream in(errors);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("quorvanta: ", 0) == 0) lines.push_back(line);
  return lines;
}

// Each way a play can fail ends it with a failure code and one line on standard error that
// says why; the bot's rows in its failure log show in the report.
TEST_F(PlayCommandTest, EveryFailureExitsNonZeroWithOneLineThatSaysWhy) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  DataFolder keep;
  SampleCopy sample;
  SampleCopy igniter;
  igniter.FaultTheIgniter();
  struct Case {
    const char* name;
    const SampleCopy* copy;
    std::vector<std::string> arguments;
    int code;
    std::string reason;
    size_t failureRows;
  };
  const std::vector<Case> cases = {
      {"a read misses the reading it expects",
       &igniter,
       {},
       1,
       "quorvanta: learner step 11 (read Multimeter) failed: 0V, expected 24V",
       0},
      {"a unit test fails",
       &igniter,
       {"--learner", "none", "--unit-tests"},
       1,
       "quorvanta: the unit test of guide-inducer-yes",
       0},
      {"a regression playback has no recording",
       &sample,
       {"--regression", "playback"},
       1,
       "quorvanta: the regression playback failed: The regression recording",
       0},
      {"a bot replay has no recording",
       &sample,
       {"--bot", "--level-mode", "challenge"},
       10,
       "quorvanta: the bot ended with exit code 10: Bot recording missing or unreadable",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    qv::test::TempDir data("qv-data");
    engine::Host::dataPath(data.path());
    qv::test::WorkingDirectory inside(data.path());
    std::ostringstream errors;
    std::streambuf* original = std::cerr.rdbuf(errors.rdbuf());
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"--report", "json"});
    int exitCode = -1;
    const std::string text = Play(arguments, &exitCode, c.copy->store(), c.copy->launch());
    std::cerr.rdbuf(original);
    EXPECT_EQ(exitCode, c.code);
    const std::vector<std::string> lines = ReasonLines(errors.str());
    ASSERT_EQ(lines.size(), 1u) << errors.str();
    EXPECT_EQ(lines[0].rfind(c.reason, 0), 0u) << lines[0];
    const Json report = Json::parse(text);
    if (report.contains("bot")) {
      EXPECT_EQ(report["bot"]["failure_rows"].size(), c.failureRows);
    }
  }
}

// The bot meets the repair card's goal, so the sample is mended when it ends (the switch
// replaced, the flame lit); a guide whose right answers are the second controls replays to
// its end in both playback modes, and a replay against another guide says where it missed.
TEST_F(PlayCommandTest, TheBotRepairsTheSampleAndReplaysSecondAnswersToTheEnd) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  DataFolder keep;
  qv::test::TempDir data("qv-data");
  engine::Host::dataPath(data.path());
  const auto bot = [this](const SampleCopy& copy, const char* mode, int* exitCode) {
    SetUp();
    engine::Host::dataPath(copy.path());
    qv::test::WorkingDirectory inside(copy.path());
    return Json::parse(Play({"--bot", "--level-mode", mode, "--report", "json"}, exitCode,
                            copy.store(), copy.launch()));
  };
  SampleCopy sample;
  int exitCode = -1;
  Json report = bot(sample, "training", &exitCode);
  EXPECT_EQ(exitCode, 99);
  EXPECT_EQ(StatesOf(report)["/Furnace/Pressure switch link"], "Replace");
  EXPECT_EQ(StatesOf(report)["/Furnace/Burner box/Flame indicator"], "Lit");
  const Json& cards = report["guide"]["cards"];
  ASSERT_EQ(cards.size(), 4u);
  EXPECT_EQ(cards[1]["goals"], Json::parse(R"([{"action": "pressure-switch-voltage",
                                                "state": "", "met": true}])"));
  EXPECT_EQ(cards[3]["goals"], Json::parse(R"([{"action": "pressure-switch",
                                                "state": "Replace", "met": true}])"));

  SampleCopy second;
  second.RightAnswersSecond();
  for (const char* mode : {"training", "challenge", "assessment"}) {
    SCOPED_TRACE(mode);
    report = bot(second, mode, &exitCode);
    EXPECT_EQ(exitCode, 99) << report["bot"].dump();
    EXPECT_TRUE(report["bot"]["failure_rows"].empty());
  }
  // The second guide's recording replayed on the sample presses "No" on the first card.
  std::filesystem::copy_file(second.path() / "botHandsRecording.json",
                             sample.path() / "botHandsRecording.json",
                             std::filesystem::copy_options::overwrite_existing);
  report = bot(sample, "challenge", &exitCode);
  EXPECT_EQ(exitCode, 10);
  const std::string row = report["bot"]["failure_rows"].back().get<std::string>();
  EXPECT_NE(row.find("card 1 \"Does the inducer motor run?\", whose right answer is button 1 "
                     "\"Yes\""),
            std::string::npos)
      << row;
}

// A scripted learner's presses are recorded (the file sits in a folder of its own under the
// data folder), and the recording plays back to its end in place of the default learner.
TEST_F(PlayCommandTest, ARegressionRecordingOfALearnerPlaysBack) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  DataFolder keep;
  SampleCopy sample;
  engine::Host::dataPath(sample.path());
  const std::filesystem::path learner = sample.path() / "door.json";
  std::ofstream(learner) << R"({"steps": [{"click": "/Furnace/Door panel"}]})";
  int exitCode = -1;
  Play({"--regression", "record", "--learner", learner.string(), "--report", "json"}, &exitCode,
       sample.store(), sample.launch());
  EXPECT_EQ(exitCode, 0);
  const std::filesystem::path file = sample.path() / "RegressionTesting" / "regressionTest.json";
  ASSERT_TRUE(std::filesystem::is_regular_file(file));
  const Json recording = Json::parse(std::ifstream(file));
  ASSERT_EQ(recording["events"].size(), 2u) << recording.dump();
  EXPECT_TRUE(recording["events"][0]["down"].get<bool>());
  EXPECT_FALSE(recording["events"][1]["down"].get<bool>());

  SetUp();
  engine::Host::dataPath(sample.path());
  std::ostringstream errors;
  std::streambuf* original = std::cerr.rdbuf(errors.rdbuf());
  const Json report = Json::parse(Play({"--regression", "playback", "--report", "json"}, &exitCode,
                                       sample.store(), sample.launch()));
  std::cerr.rdbuf(original);
  EXPECT_EQ(exitCode, 0) << errors.str();
  EXPECT_TRUE(report["learner"].empty());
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

// A user with admin rights (the sample's author) turns edit mode on after the load and
// saves the authored UI to the local platform.
TEST_F(PlayCommandTest, AnAdminPlaySavesTheAuthoredDocuments) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  loginFile = "author.json";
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
  loginFile = "author.json";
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
