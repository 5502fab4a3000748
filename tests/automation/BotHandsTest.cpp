/*
 * Drives the scenario bot, its failure log, the camera copier and the regression recorder through
 * the engine's player, then checks the files they leave and the exit code they quit with. The
 * fixture points the data path at a temporary folder, so the logs, pictures and recordings kept
 * there can be compared exactly. The bot's own recording goes to the working directory instead, so
 * the tests that write it switch that directory too and put it back at the end. Scene id, learning
 * resource, quit request and mouse playback are state shared by the whole process, so what one
 * test or case sets must be cleared before the next.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "automation/bot/BotHandsEmulator.h"
#include "automation/bot/BotHandsErrorLogger.h"
#include "automation/bot/BotHandsRecorder.h"
#include "automation/bot/CameraCopier.h"
#include "automation/recorders/RegressionTestRecorder.h"
#include "core/scenario/ActivityController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "guides/ProcedureGuideWindowData.h"
#include "interaction/MouseWrapper.h"
#include "navigation/InspectionController.h"
#include "navigation/InspectionTarget.h"
#include "platform/LearningResource.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using BotHands::BotHandsEmulator;
using BotHands::BotHandsErrorLogger;
using engine::SceneObject;

// Reads in binary so that line endings are compared as written. A file that is missing or cannot
// be opened gives an empty string, so it fails a comparison with expected text instead of
// throwing.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class BotHandsTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The old path has to be read before the next line overwrites it, since TearDown restores from
    // this copy.
    saved = engine::Host::dataPath();
    engine::Host::dataPath(folder.path());
  }
  void TearDown() override {
    // Members are destroyed after TearDown, so the data path leaves the temporary folder while the
    // folder object still exists.
    engine::Host::dataPath(saved);
    // A scene id or learning resource left set would show up in the rows another test logs, where
    // "---" is expected for both.
    ActivityController::currentSceneId("");
    ActivityController::Reset();
    EngineTest::TearDown();
  }
  qv::test::TempDir folder;
  std::filesystem::path saved;
};

TEST_F(BotHandsTest, ScenarioRowsShareOneHeader) {
  // Logged before a scene or resource is set, which is why the first row has "---" in both
  // columns.
  EXPECT_TRUE(BotHandsErrorLogger::LogBuggedScenario("Error downloading an asset"));
  ActivityController::currentSceneId("app/scene:1");
  auto resource = std::make_shared<WebPlatform::LearningResource>();
  // The colon and slash check the cleaning of names: colons are dropped and slashes become dashes,
  // so this is logged as "Furnace no heat-low" and the scene id above as "app-scene1".
  resource->name = "Furnace: no heat/low";
  ActivityController::currentLearningResource() = resource;
  EXPECT_TRUE(BotHandsErrorLogger::LogBuggedScenario("Clipboard data is null"));
  // Comparing the whole file shows that the second call appended its row without a second header
  // and kept the first row.
  EXPECT_EQ(ReadFile(BotHandsErrorLogger::logPath()),
            "Scene;Scenario;Step #;Error Msg;Screenshot Path\n"
            "---;---;N/A;Error downloading an asset;N/A\n"
            "app-scene1;Furnace no heat-low;N/A;Clipboard data is null;N/A\n");
}

TEST_F(BotHandsTest, ScreenshotsRunWritesOnePicturePerTargetAndEndsWith99) {
  ActivityController::currentLearningResourceId("lr7");
  auto* inspection =
      SceneObject::Create("Inspector")->AddComponent<ViewHandling::InspectionController>();
  for (const char* name : {"Furnace", "Panel"}) {
    auto* target = SceneObject::Create(name)->AddComponent<ViewHandling::InspectionTarget>();
    target->StartDistance = 0.05f;  // below the minimum: the view keeps the minimum
    inspection->RegisterTarget(target);
  }
  SceneObject* cameraObject = SceneObject::Create("Main Camera");
  cameraObject->tag("MainCamera");
  auto* main = cameraObject->AddComponent<engine::Camera>();

  auto* copier = SceneObject::Create("Copier")->AddComponent<CameraCopier>();
  copier->camToCopy = main;
  copier->RunCameraCopierBothands();
  engine::Player::RunUntil([] { return engine::Application::quitRequested(); }, 200);
  EXPECT_EQ(engine::Application::exitCode(), 99);
  EXPECT_TRUE(std::filesystem::exists(folder / "Screenshots" / "lr7_000.png"));
  EXPECT_TRUE(std::filesystem::exists(folder / "Screenshots" / "lr7_001.png"));
  // The index is padded to at least three digits, not cut to three: 0 gives 000, while 1000 keeps
  // all four.
  EXPECT_EQ(CameraCopier::ScreenshotPath(1000).filename(), "lr7_1000.png");
  // An assert, because the distance check below dereferences the copied camera.
  ASSERT_TRUE(copier->copiedCam);
  // Index 1 is the second target, the last one pictured, and the copied camera is still there
  // after the run. Its distance is 0.1 although 0.05 was asked for, which shows the minimum being
  // applied.
  const auto* spot = copier->camSpots[1].get();
  EXPECT_NEAR((copier->copiedCam->transform()->position() - spot->position()).magnitude(), 0.1f,
              1e-4f);
}

TEST_F(BotHandsTest, ScreenshotsRunWithoutTargetsEndsAt99WithoutPictures) {
  auto* copier = SceneObject::Create("Copier")->AddComponent<CameraCopier>();
  copier->RunCameraCopierBothands();
  engine::Player::RunUntil([] { return engine::Application::quitRequested(); }, 200);
  EXPECT_EQ(engine::Application::exitCode(), 99);
  EXPECT_FALSE(std::filesystem::exists(folder / "Screenshots"));
}

TEST_F(BotHandsTest, HoldingStepsThroughTheSpotsWithAFreeViewBetweenTheEnds) {
  auto* inspection =
      SceneObject::Create("Inspector")->AddComponent<ViewHandling::InspectionController>();
  inspection->RegisterTarget(
      SceneObject::Create("A")->AddComponent<ViewHandling::InspectionTarget>());
  SceneObject* cameraObject = SceneObject::Create("Main Camera");
  cameraObject->AddComponent<engine::Camera>();
  cameraObject->SetActive(false);
  auto* copier = SceneObject::Create("Copier")->AddComponent<CameraCopier>();

  copier->HoldAtPos(0);
  EXPECT_TRUE(copier->copiedCam);
  // With one target the only spot is 0, and stepping back from it wraps to 1, one past the last
  // spot. That extra position is the free view, so no copied camera exists there.
  copier->HoldAtPos(-1);  // back past the first spot: the normal view
  EXPECT_FALSE(copier->copiedCam);
  EXPECT_EQ(copier->curIndex, 1);
  // Holds a spot again so that ClearCurHold has a view to undo; the step before had already left
  // it.
  copier->HoldAtPos(0);
  copier->ClearCurHold();
  EXPECT_FALSE(cameraObject->activeSelf()) << "an inactive camera stays inactive";
}

TEST_F(BotHandsTest, BotEndsTheProcessWithAnExitCode) {
  // Training without a guide takes the clipboard path: nothing queued, an empty
  // recording, 99. Without a training resource the run replays, and finds no recording.
  // A recording that cannot be written (a folder in its place) is a step error, not 99.
  struct Case {
    bool training;
    int32_t code;
    bool blocked = false;
  };
  const std::filesystem::path before = std::filesystem::current_path();
  // The bot writes and looks for its recording relative to the working directory, so this makes it
  // land where the checks below read it.
  std::filesystem::current_path(folder.path());
  for (const Case c : {Case{true, 99}, Case{false, 10}, Case{true, 10, true}}) {
    SCOPED_TRACE(std::to_string(c.training) + " " + std::to_string(c.blocked));
    // Each case needs a fresh start: a quit request left from the case before would end the wait
    // at once, and a leftover training resource would send the second case down the clipboard path
    // instead of the replay.
    engine::Engine::Reset();
    if (c.blocked) std::filesystem::create_directory(folder / "botHandsRecording.json");
    if (c.training) {
      auto resource = std::make_shared<WebPlatform::LearningResource>();
      resource->level_mode = "training";
      ActivityController::currentLearningResource() = resource;
    }
    auto* bot = SceneObject::Create("botHandsEmulator")->AddComponent<BotHandsEmulator>();
    engine::Player::Run(1);
    EXPECT_TRUE(bot->cc) << "a camera copier joins the bot";
    bot->RunThroughScenario();
    engine::Player::RunUntil([] { return engine::Application::quitRequested(); }, 10);
    EXPECT_EQ(engine::Application::exitCode(), c.code);
    if (c.training && !c.blocked) {
      EXPECT_EQ(ReadFile(folder / "botHandsRecording.json"), "[]\n");
    }
    // Handles all three outcomes: a written file, the empty folder of the blocked case, and
    // nothing at all, which remove reports without throwing.
    std::filesystem::remove(folder / "botHandsRecording.json");
  }
  std::filesystem::current_path(before);
  // Checked after the loop because the log outlives the single cases; the message comes from the
  // replay case.
  EXPECT_NE(ReadFile(BotHandsErrorLogger::logPath()).find(BotHandsEmulator::kRecordingMissing),
            std::string::npos);
}

TEST_F(BotHandsTest, RegressionRecordingRoundTripsThroughItsFile) {
  auto* recorder =
      SceneObject::Create("RegressionTesting")->AddComponent<RegressionTest::TestRecorder>();
  RegressionTest::MouseEvents press;
  press.position = engine::Vector3(10.0f, 20.0f, 0.0f);
  press.down = true;
  press.x = 30.0f;
  // Differs from the press only in the down flag, so the order of the two events can be told after
  // loading.
  RegressionTest::MouseEvents release = press;
  release.down = false;
  recorder->mouseEvents.events = {press, release};
  ASSERT_TRUE(recorder->Save());
  // A folder of its own under the data folder, not a file name with a backslash in it.
  EXPECT_EQ(RegressionTest::TestRecorder::filePath().filename(), "regressionTest.json");
  EXPECT_EQ(RegressionTest::TestRecorder::filePath().parent_path().filename(), "RegressionTesting");
  EXPECT_TRUE(std::filesystem::is_regular_file(RegressionTest::TestRecorder::filePath()));

  // A second recorder with no events of its own, so whatever it holds after Playback came from the
  // file.
  auto* player = SceneObject::Create("Player")->AddComponent<RegressionTest::TestRecorder>();
  player->Playback();
  ASSERT_EQ(player->mouseEvents.events.size(), 2u);
  EXPECT_TRUE(player->mouseEvents.events[0].down);
  EXPECT_FALSE(player->mouseEvents.events[1].down);
  EXPECT_FLOAT_EQ(player->mouseEvents.events[0].x, 30.0f);
  // Already true before the player runs, so Playback itself turns it on; it is off again once the
  // events have played.
  EXPECT_TRUE(InteractionSystem::MouseWrapper::playbackTesting());
  engine::Player::Run(60 * 6);
  EXPECT_EQ(InteractionSystem::MouseWrapper::mousePosition(), engine::Vector3(10.0f, 20.0f, 0.0f));
  // The last event is a release, so the pressure ends at zero while the position stays where the
  // events put it.
  EXPECT_FLOAT_EQ(InteractionSystem::MouseWrapper::mousePressure(), 0.0f);
  EXPECT_FALSE(InteractionSystem::MouseWrapper::playbackTesting());
}

TEST_F(BotHandsTest, MissingRegressionRecordingIsReportedAndPlaysNothing) {
  auto* player = SceneObject::Create("Player")->AddComponent<RegressionTest::TestRecorder>();
  player->Playback();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "could not be read"));
  EXPECT_FALSE(InteractionSystem::MouseWrapper::playbackTesting());
  // The playback counts as failed, which the play reports as a failure.
  EXPECT_EQ(player->playbackState, RegressionTest::TestRecorder::PlaybackState::Failed);
}

// The files the bot and the recorders write replace a link planted at their path instead of
// writing through it, and a write that cannot be made is reported as failed.
TEST_F(BotHandsTest, WrittenFilesReplacePlantedLinksAndFailuresAreReported) {
  const std::filesystem::path victim = folder / "victim.txt";
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  auto* recorder =
      SceneObject::Create("RegressionTesting")->AddComponent<RegressionTest::TestRecorder>();
  struct Case {
    const char* name;
    std::filesystem::path path;
    std::function<bool()> write;
  };
  const Case cases[] = {
      {"bot recording", folder / BotHands::BotHandsRecorder::kFileName,
       [] { return BotHands::BotHandsRecorder::SaveFile(); }},
      {"failure log", BotHandsErrorLogger::logPath(),
       [] { return BotHandsErrorLogger::LogBuggedScenario("planted"); }},
      {"regression recording", RegressionTest::TestRecorder::filePath(),
       [recorder] { return recorder->Save(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rewritten for each case so that damage done in one cannot carry over. The temporary stream
    // closes at the end of the statement, so the text is on disk before the write under test.
    std::ofstream(victim, std::ios::trunc) << "keep me";
    // The link needs an existing parent folder, and the regression recording sits in a subfolder
    // of its own.
    std::filesystem::create_directories(c.path.parent_path());
    // Creating a link fails if something is already at the path, so any earlier file goes first.
    std::filesystem::remove(c.path);
    std::filesystem::create_symlink(victim, c.path);
    EXPECT_TRUE(c.write());
    // An unchanged target and a path that is no longer a link together show that the link was
    // replaced, not followed.
    EXPECT_EQ(ReadFile(victim), "keep me");
    EXPECT_FALSE(std::filesystem::is_symlink(c.path));
    EXPECT_FALSE(ReadFile(c.path).empty());
    // A folder in the file's place: the write fails and says so.
    std::filesystem::remove(c.path);
    std::filesystem::create_directory(c.path);
    // Clears earlier messages so that the "not written" error found below belongs to this write.
    log.Clear();
    EXPECT_FALSE(c.write());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not written"));
    // Removes only an empty folder and throws otherwise, so it also shows that the failed write
    // left nothing inside.
    std::filesystem::remove(c.path);
  }
  // No temporary is left beside the files.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace Quorvanta::Tests
