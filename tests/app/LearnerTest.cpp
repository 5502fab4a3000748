// The scripted learner: its step runner on its own, and the sample's learner played end
// to end through each pointer device.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Learner.h"
#include "app/LearnerPointer.h"
#include "app/LearnerSteps.h"
#include "app/PlayCommand.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "interaction/InteractionManager.h"
#include "interaction/MouseWrapper.h"
#include "platform/local/LocalPlatformServer.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using Json = nlohmann::ordered_json;

class LearnerTest : public engine::testing::EngineTest {
 protected:
  // Runs "quorvanta play" on the sample store with `arguments`; standard output and error.
  std::string Play(std::vector<std::string> arguments, int* exitCode,
                   std::string* errors = nullptr) {
    const std::string source = QV_SOURCE_DIR;
    arguments.insert(arguments.begin(), {"play", "--store", source + "/scenarios/store", "--launch",
                                         source + "/scenarios/default/launch.json", "--login",
                                         source + "/scenarios/default/login.json"});
    CLI::App app;
    App::PlayCommand play(app);
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    app.parse(reversed);
    std::ostringstream out;
    std::ostringstream err;
    std::streambuf* originalOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* originalErr = std::cerr.rdbuf(err.rdbuf());
    *exitCode = play.Run();
    std::cout.rdbuf(originalOut);
    std::cerr.rdbuf(originalErr);
    if (errors != nullptr) *errors = err.str();
    return out.str();
  }

  std::string Write(const std::string& name, const std::string& text) {
    const std::filesystem::path file = folder_.path() / name;
    std::ofstream(file) << text;
    return file.string();
  }

  qv::test::TempDir folder_{"qv-learner"};
};

std::map<std::string, std::string> States(const Json& report) {
  std::map<std::string, std::string> states;
  for (const Json& entry : report["interactables"])
    states[entry["path"]] = entry["state"];
  return states;
}

// A kind of step added by another file: it gets its argument and the whole step, and a
// pointer kind is skipped in VR without running.
TEST_F(LearnerTest, StepsRunByTheirKindAndFailAloneWhenTheyCannotRun) {
  // The kind stays registered after the test: it keeps what it saw in shared state.
  static int pressed;
  static Json seen;
  pressed = 0;
  seen = Json::array();
  App::LearnerSteps::Add("test-press",
                         {true,
                          [](const Json& argument, const Json& step, App::LearnerContext& context) {
                            ++pressed;
                            seen.push_back(step);
                            context.Frames(2);
                            return App::LearnerOutcome{argument == "yes", "pressed"};
                          },
                          {}});
  int frames = 0;
  App::LearnerContext context;
  context.frame = [&frames] { ++frames; };
  const Json steps = Json::parse(R"([
    {"test-press": "yes", "hold": 2},
    {"test-press": "no"},
    {"jump": "/Door"},
    7,
    {}
  ])");
  const Json entries = App::Learner::Run(steps, context);
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0],
            Json::parse(R"({"kind":"test-press","target":"yes","ok":true,"result":"pressed"})"));
  EXPECT_EQ(seen[0]["hold"], 2) << "the options reach the kind";
  EXPECT_FALSE(entries[1]["ok"].get<bool>());
  EXPECT_EQ(entries[2], Json::parse(R"({"kind":"jump","target":"/Door","ok":false,
                                        "result":"unknown step kind"})"));
  EXPECT_TRUE(entries[3]["kind"].is_null());
  EXPECT_FALSE(entries[3]["ok"].get<bool>());
  EXPECT_FALSE(entries[4]["ok"].get<bool>());
  EXPECT_EQ(pressed, 2);
  EXPECT_EQ(frames, 4);

  context.vr = true;
  const Json vr =
      App::Learner::Run(Json::parse(R"([{"test-press": "yes"}, {"wait": 0.05}])"), context);
  EXPECT_EQ(pressed, 2) << "no pointer in VR";
  EXPECT_FALSE(vr[0]["ok"].get<bool>());
  EXPECT_NE(vr[0]["result"].get<std::string>().find("VR"), std::string::npos);
  EXPECT_TRUE(vr[1]["ok"].get<bool>()) << vr.dump();
}

TEST_F(LearnerTest, AWaitRunsFramesForItsSecondsAndRefusesBadValues) {
  int frames = 0;
  App::LearnerContext context;
  context.frame = [&frames] {
    engine::Player::Frame();
    ++frames;
  };
  const Json entries = App::Learner::Run(
      Json::parse(R"([{"wait": 0.5}, {"wait": -1}, {"wait": "soon"}, {"wait": 1e9}])"), context);
  EXPECT_TRUE(entries[0]["ok"].get<bool>());
  EXPECT_TRUE(entries[0]["target"].is_null());
  EXPECT_EQ(entries[0]["result"], "waited 0.5 s");
  EXPECT_GE(frames, 29);
  EXPECT_LE(frames, 32);
  for (int i = 1; i < 4; ++i)
    EXPECT_FALSE(entries[i]["ok"].get<bool>()) << entries[i].dump();
}

// A click presses on the frame after placing the pointer and releases on the next; a drag
// presses, moves to its end 0.1 s later and releases (or keeps pressing) 0.2 s after that.
TEST_F(LearnerTest, ClicksAndDragsWriteThePointerAsAutomatedPlayersDo) {
  using InteractionSystem::MouseWrapper;
  struct Seen {
    double time;
    engine::Vector3 position;
    float pressure;
  };
  std::vector<Seen> seen;
  App::LearnerContext context;
  context.frame = [&seen] {
    seen.push_back({engine::Time::timeAsDouble(), MouseWrapper::mousePosition(),
                    MouseWrapper::mousePressure()});
    engine::Player::Frame();
  };
  const engine::Vector3 from(100.0f, 200.0f, 0.0f);
  const engine::Vector3 to(300.0f, 50.0f, 0.0f);
  App::LearnerPointer::Click(from, context);
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0].position, from);
  EXPECT_FLOAT_EQ(seen[0].pressure, 0.0f);
  EXPECT_FLOAT_EQ(seen[1].pressure, 1.0f);
  EXPECT_FLOAT_EQ(seen[2].pressure, 0.0f);
  EXPECT_FALSE(MouseWrapper::playbackTesting()) << "the pointer goes back to the platform";

  for (const bool keepPressing : {false, true}) {
    SCOPED_TRACE(keepPressing);
    seen.clear();
    App::LearnerPointer::Drag(from, to, keepPressing, context);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[0].pressure, 0.0f);
    const double pressed = seen[1].time;
    double moved = -1.0;
    double released = -1.0;
    for (const Seen& frame : seen) {
      EXPECT_TRUE(frame.position == from || frame.position == to);
      if (moved < 0.0 && frame.position == to) moved = frame.time;
      if (frame.time > pressed && released < 0.0 && frame.pressure == 0.0f) released = frame.time;
    }
    EXPECT_NEAR(moved - pressed, 0.1, 0.02);
    if (keepPressing) {
      EXPECT_LT(released, 0.0);
      EXPECT_FLOAT_EQ(MouseWrapper::mousePressure(), 1.0f);
      EXPECT_TRUE(MouseWrapper::playbackTesting());
      App::LearnerPointer::Release(context);
    } else {
      EXPECT_NEAR(released - moved, 0.2, 0.02);
    }
    EXPECT_FALSE(MouseWrapper::playbackTesting());
    EXPECT_FLOAT_EQ(MouseWrapper::mousePressure(), 0.0f);
  }
}

// The sample's learner opens the door panel, reads the gas inlet pressure with the
// manometer, replaces the pressure switch and answers the troubleshooting guide along its
// right path with either device; both report forms show it, the fault clears and the guide
// scores full.
TEST_F(LearnerTest, TheSampleLearnerPlaysWithEitherDeviceInBothForms) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  for (const char* pointer : {"touch", "mouse"}) {
    SCOPED_TRACE(pointer);
    SetUp();
    int exitCode = -1;
    const std::string text = Play({"--report", "json", "--pointer", pointer}, &exitCode);
    ASSERT_EQ(exitCode, 0) << text;
    const Json report = Json::parse(text);
    const Json& learner = report["learner"];
    ASSERT_EQ(learner.size(), 26u) << learner.dump();
    EXPECT_EQ(learner[1], Json::parse(R"({"kind":"click","target":"/Furnace/Door panel",
                                           "ok":true,"result":"Closed -> Open"})"));
    // The gas supply at the valve's inlet port; then the open switch: the supply across
    // it; replaced: no drop left.
    const std::vector<std::pair<std::string, std::string>> expected = {
        // The guide bar's tours come up first (a tour's step puts the open tool away).
        {"wait", "waited 2 s"},
        {"click", "Closed -> Open"},
        {"open_tool", "open"},
        {"drag_probe", "on Gas inlet test port (Gas supply)"},
        {"read", "7.0"},
        {"close_tool", "closed"},
        {"guide", "right, moved on"},
        // The voltage card takes the meter up for its reading.
        {"open_tool", "already open"},
        {"drag_probe", "on Terminal 1 (T0)"},
        {"drag_probe", "on Terminal 2 (T1)"},
        {"read", "24V"},
        {"click", "Stuck -> Replace"},
        {"wait", "waited 3 s"},
        // The flight to the control board sent the leads back: they are seated again.
        {"drag_probe", "on Terminal 1 (T0)"},
        {"drag_probe", "on Terminal 2 (T1)"},
        {"read", "0V"},
        {"guide", "right, moved on"},
        {"guide", "right, moved on"},
        {"guide", "right"},
        // Then the learner reads the guide bar's tour to its end and closes both tours.
        {"tour", "next on \"Guide bar\": \"Guide bar\" step 2 of 3"},
        {"tour", "next on \"Guide bar\": \"Guide bar\" step 3 of 3"},
        {"tour", "done on \"Guide bar\": \"Guide answers\" step 1 of 1"},
        {"tour", "close on \"Guide answers\": no tour shown"},
        {"open", "opened"},
        {"add_on", "note shown"},
        {"add_on", "opened https://docs.quorvanta.test/furnace-closet"}};
    for (size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(learner[i]["kind"], expected[i].first);
      EXPECT_EQ(learner[i]["result"], expected[i].second);
      EXPECT_TRUE(learner[i]["ok"].get<bool>());
    }
    const auto states = States(report);
    EXPECT_EQ(states.at("/Furnace/Door panel"), "Open");
    EXPECT_EQ(states.at("/Furnace/Pressure switch link"), "Replace");
    EXPECT_EQ(states.at("/Furnace/Burner box/Flame indicator"), "Lit");
    EXPECT_EQ(report["guide"]["score"], 1.0) << report["guide"].dump();
    EXPECT_EQ(report["attempt"]["score"], 1.0) << report["attempt"].dump();
    // The touch flag follows the device made; the load leaves it so.
    EXPECT_EQ(InteractionSystem::InteractionManager::isTouch(), std::string(pointer) == "touch");

    SetUp();
    const std::string plain = Play({"--pointer", pointer}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_NE(
        plain.find(
            "Learner:\n  wait: ok, waited 2 s\n  click /Furnace/Door panel: ok, Closed -> Open\n"
            "  open_tool Manometer: ok, open\n"),
        std::string::npos)
        << plain;
    EXPECT_NE(plain.find("  read Manometer: ok, 7.0\n  close_tool Manometer: ok, closed\n"),
              std::string::npos)
        << plain;
    EXPECT_NE(plain.find("  click /Furnace/Pressure switch link: ok, Stuck -> Replace\n"
                         "  wait: ok, waited 3 s\n"),
              std::string::npos)
        << plain;
  }
}

// Replacing the pressure switch is the assessment's target: the attempt scores 0.99 with
// the switch's answer true.
TEST_F(LearnerTest, TheAssessmentScoresTheLearnersFix) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  int exitCode = -1;
  const std::string text = Play({"--report", "json", "--level-mode", "assessment"}, &exitCode);
  // An assessment shows no guide, nor the guide bar's tour (a training tour): the default
  // learner's guide steps fail, and its tour steps but the one that presses Done on the
  // one-step tour of every mode, and so the play exits 1; every other step acts.
  ASSERT_EQ(exitCode, 1) << text;
  const Json report = Json::parse(text);
  for (const Json& step : report["learner"]) {
    if (step["ok"].get<bool>()) continue;
    if (step["kind"] == "tour") {
      // The one-step "Guide answers" tour shows Done and no Next; once it is done, no tour.
      const std::string result = step["result"];
      EXPECT_TRUE(result == "no tour is shown" ||
                  result == R"(the panel of "Guide answers" shows no next button)")
          << step.dump();
      continue;
    }
    EXPECT_EQ(step["kind"], "guide") << step.dump();
    EXPECT_EQ(step["result"], "no guide card to answer") << step.dump();
  }
  const Json& assessment = report["assessment"];
  ASSERT_TRUE(assessment.is_object()) << assessment.dump();
  EXPECT_FLOAT_EQ(assessment["score"].get<float>(), 0.99f);
  EXPECT_NE(
      assessment["answers"].get<std::string>().find(R"("answer":"Replace","answerStatus":true)"),
      std::string::npos)
      << assessment.dump();
}

// A read says what it expects: it fails when the display differs, and also when a lead of
// the meter's mode is not on a measurement point, whatever the display shows.
TEST_F(LearnerTest, AReadFailsWithoutItsLeadsOrWithAnotherReading) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  const std::string file = Write("reads.json", R"({"steps": [
    {"click": "/Furnace/Door panel"},
    {"open_tool": "Multimeter"},
    {"read": "Multimeter"},
    {"drag_probe": {"tool": "Multimeter", "probe": "Black lead",
                    "to": "/Furnace/Pressure switch link/Terminal 1"}},
    {"read": "Multimeter", "expect": "0V"},
    {"drag_probe": {"tool": "Multimeter", "probe": "Red lead",
                    "to": "/Furnace/Pressure switch link/Terminal 2"}},
    {"read": "Multimeter", "expect": "120V"},
    {"read": "Multimeter", "expect": "24V"}
  ]})");
  int exitCode = -1;
  std::string errors;
  const std::string text = Play({"--report", "json", "--learner", file}, &exitCode, &errors);
  EXPECT_EQ(exitCode, 1);
  EXPECT_NE(errors.find("quorvanta: learner step 3 (read Multimeter) failed: 0V, the Black lead "
                        "is not on a measurement point\n"),
            std::string::npos)
      << errors;
  const Json learner = Json::parse(text)["learner"];
  ASSERT_EQ(learner.size(), 8u) << learner.dump();
  struct Expected {
    size_t step;
    bool ok;
    const char* result;
  };
  for (const Expected& e : {Expected{2, false, "0V, the Black lead is not on a measurement point"},
                            Expected{4, false, "0V, the Red lead is not on a measurement point"},
                            Expected{6, false, "24V, expected 120V"}, Expected{7, true, "24V"}}) {
    SCOPED_TRACE(e.step);
    EXPECT_EQ(learner[e.step]["ok"].get<bool>(), e.ok);
    EXPECT_EQ(learner[e.step]["result"], e.result);
  }
}

// A step that finds or changes nothing fails alone; the play then ends with 1.
TEST_F(LearnerTest, StepsThatFindOrChangeNothingFailAlone) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  const std::string file = Write("learner.json", R"({"steps": [
    {"click": "/Furnace/No such part"},
    {"click": "/Electrical system"},
    {"click": "Furnace/Pressure switch link"},
    {"click": "/Furnace/Pressure switch link"},
    {"turn": "/Furnace/Door panel"},
    {"click": 3}
  ]})");
  int exitCode = -1;
  const std::string text = Play({"--report", "json", "--learner", file}, &exitCode);
  ASSERT_EQ(exitCode, 1) << text;
  const Json learner = Json::parse(text)["learner"];
  struct Expected {
    bool ok;
    std::string result;
  };
  const std::vector<Expected> expected = {
      {false, "no object at this path"}, {false, "nothing to interact with on the object"},
      {true, "Stuck -> Replace"},        {false, "stayed Replace"},
      {false, "unknown step kind"},      {false, "the click names no object path"},
  };
  ASSERT_EQ(learner.size(), expected.size()) << learner.dump();
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(learner[i]["ok"].get<bool>(), expected[i].ok);
    EXPECT_EQ(learner[i]["result"], expected[i].result);
  }
}

// A tour step presses a button the panel shows, and fails for one it does not show: the
// first slide has no Previous, a middle one no Done.
TEST_F(LearnerTest, ATourStepPressesOnlyAButtonThePanelShows) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  const std::string file = Write("tour.json", R"({"steps": [
    {"tour": "previous"},
    {"tour": "next"},
    {"tour": "done"},
    {"tour": "skip"},
    {"tour": "previous"}
  ]})");
  int exitCode = -1;
  const std::string text = Play({"--report", "json", "--learner", file}, &exitCode);
  ASSERT_EQ(exitCode, 1) << text;
  const Json learner = Json::parse(text)["learner"];
  struct Expected {
    bool ok;
    std::string result;
  };
  const std::vector<Expected> expected = {
      {false, R"(the panel of "Guide bar" shows no previous button)"},
      {true, R"(next on "Guide bar": "Guide bar" step 2 of 3)"},
      {false, R"(the panel of "Guide bar" shows no done button)"},
      {false,
       R"(the tour step is "next", "previous", "close", "done", "edit_tour", "edit_step" or "add_step")"},
      {true, R"(previous on "Guide bar": "Guide bar" step 1 of 3)"},
  };
  ASSERT_EQ(learner.size(), expected.size()) << learner.dump();
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(learner[i]["ok"].get<bool>(), expected[i].ok);
    EXPECT_EQ(learner[i]["result"], expected[i].result);
  }
}

// In VR the pointer steps are skipped and reported; "none" and other scenes play none.
TEST_F(LearnerTest, VrSkipsPointerStepsAndOtherScenesHaveNoLearner) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  int exitCode = -1;
  const Json vr = Json::parse(Play({"--report", "json", "--vr"}, &exitCode));
  // A skipped step is not done: the play ends as a failure.
  EXPECT_EQ(exitCode, 1);
  ASSERT_EQ(vr["learner"].size(), 26u);
  EXPECT_EQ(vr["learner"][1]["result"], "skipped: no screen pointer in VR");
  EXPECT_FALSE(vr["learner"][1]["ok"].get<bool>());
  // The instrument steps need no pointer: the manometer still reads the gas inlet.
  EXPECT_EQ(vr["learner"][4]["result"], "7.0");
  EXPECT_EQ(vr["learner"][11]["result"], "skipped: no screen pointer in VR");
  EXPECT_TRUE(vr["learner"][12]["ok"].get<bool>());

  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--learner", "none"},
        std::vector<std::string>{"--scenario", "scene-2"}}) {
    SetUp();
    const Json report =
        Json::parse(Play({"--report", "json", arguments[0], arguments[1]}, &exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(report["learner"].empty()) << report["learner"].dump();
  }
}

// A learner file that cannot be used ends the play before the load, with the reason.
TEST_F(LearnerTest, ALearnerFileThatDoesNotReadEndsThePlay) {
  const std::string deep =
      R"({"steps": [)" + std::string(1000, '[') + std::string(1000, ']') + "]}";
  struct Case {
    std::string file;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {(folder_.path() / "missing.json").string(), "cannot read the learner file"},
      {Write("broken.json", R"({"steps": [{"click": )"), "is not JSON"},
      {Write("list.json", R"([{"click": "/Furnace/Door panel"}])"), "has no \"steps\" list"},
      {Write("steps.json", R"({"steps": {"click": "/Furnace/Door panel"}})"),
       "has no \"steps\" list"},
      {Write("deep.json", deep), "nests deeper than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    int exitCode = -1;
    std::string errors;
    const std::string out = Play({"--learner", c.file}, &exitCode, &errors);
    EXPECT_EQ(exitCode, 2);
    EXPECT_TRUE(out.empty()) << out;
    EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
  }
}

}  // namespace
}  // namespace Quorvanta::Tests
