/*
 * Checks how mouse input is recorded to a JSON file and replayed as pointer events on a real
 * button. The tests write a recording, start the playback and run frames until the mouse position,
 * the event journal or the playback flag changes, so timing is measured in frames at about 60 to
 * the second. Playback flag, end step, guide path, VR flag and data path are static state, which
 * the fixture puts back after each test. Other tests cover VR, saving when a scenario is left, and
 * files that cannot be read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "automation/recorders/RegressionTestRecorder.h"
#include "core/ScenarioStages.h"
#include "engine/host/Host.h"
#include "engine/runtime/Application.h"
#include "guides/ProcedureGuideWindowData.h"
#include "interaction/MouseWrapper.h"
#include "tests/engine/ui/EventTestSupport.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using engine::Vector3;
using engine::testing::Journal;
using InteractionSystem::MouseWrapper;
using RegressionTest::MouseEvents;
using RegressionTest::TestRecorder;
using Lines = std::vector<std::string>;

// Makes one more guide card current on each click, as answering a card does.
class CardOnClick : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  // Growing the active path is how these tests move the guide on: its size is the step number that
  // the end step is compared with.
  void OnPointerClick(engine::PointerEventData&) override {
    UI::ResourceUI::ProcedureGuideWindowData::activePath().push_back(
        std::make_shared<UI::ResourceUI::ProcedureGuideCardElementData>());
  }
};

class RegressionTestRecorderTest : public engine::testing::EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    // The data path is shared by the whole process, so the old value is kept here for TearDown to
    // restore once the test is done with the temporary folder.
    saved = engine::Host::dataPath();
    engine::Host::dataPath(folder.path());
    MouseWrapper::playbackTesting() = false;
    TestRecorder::endStep() = 0;
    // A button at (500, 500) holding a label.
    button = Box("Button", nullptr, {500, 500}, {200, 200});
    button->sceneObject()->AddComponent<engine::testing::PointerRecorder>();
    Box("Label", button->transform(), {500, 500}, {50, 50});
    // Building the scene may already have written to the journal; the tests compare its full
    // content, so it has to start empty.
    Journal().clear();
  }
  void TearDown() override {
    engine::Application::isVR(false);
    UI::ResourceUI::ProcedureGuideWindowData::Reset();
    TestRecorder::endStep() = 0;
    MouseWrapper::playbackTesting() = false;
    engine::Host::dataPath(saved);
    EventTest::TearDown();
  }
  static void WriteRecording(const std::vector<MouseEvents>& events) {
    RegressionTest::MouseEventContainer container{events};
    std::filesystem::create_directories(TestRecorder::filePath().parent_path());
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before a playback opens it.
    std::ofstream(TestRecorder::filePath(), std::ios::binary) << TestRecorder::ToJson(container);
  }
  static MouseEvents Event(float x, bool down) {
    MouseEvents event;
    event.position = Vector3(x, 500, 0);
    event.down = down;
    return event;
  }
  TestRecorder* Recorder() {
    return engine::SceneObject::Create("RegressionTesting")->AddComponent<TestRecorder>();
  }
  // Frames until `done`, at most `limit`; the number of frames run.
  static int FramesUntil(const std::function<bool()>& done, int limit) {
    // The condition is tested before each frame, so one that already holds gives 0. Reaching the
    // limit returns the limit, which the callers' range checks then reject instead of hanging.
    int frames = 0;
    while (!done() && frames < limit) {
      engine::Player::Frame();
      ++frames;
    }
    return frames;
  }

  qv::test::TempDir folder;
  std::filesystem::path saved;
  engine::Image* button = nullptr;
};

TEST_F(RegressionTestRecorderTest, PressAndReleaseReplayOneSecondApartEach) {
  WriteRecording({Event(500, true), Event(510, false)});
  Recorder()->Playback();
  // Moved at once, the press one second later, the next move one more second later.
  EXPECT_EQ(MouseWrapper::mousePosition().x, 500.0f);
  const int toPress = FramesUntil([] { return !Journal().empty(); }, 200);
  EXPECT_NEAR(toPress, 60, 1);
  EXPECT_EQ(Journal(), (Lines{"Button.Down"}));
  EXPECT_FLOAT_EQ(MouseWrapper::mousePressure(), 1.0f);
  const int toMove = FramesUntil([] { return MouseWrapper::mousePosition().x == 510.0f; }, 200);
  EXPECT_NEAR(toMove, 60, 1);
  // The release at x 510 is still over the button pressed at 500, so the journal gets a click as
  // well as the up event.
  const int toRelease = FramesUntil([] { return Journal().size() > 1; }, 200);
  EXPECT_NEAR(toRelease, 60, 1);
  EXPECT_EQ(Journal(), (Lines{"Button.Down", "Button.Up", "Button.Click"}));
  EXPECT_TRUE(MouseWrapper::playbackTesting());
  const int toEnd = FramesUntil([] { return !MouseWrapper::playbackTesting(); }, 400);
  EXPECT_NEAR(toEnd, 120, 2) << "one second after the event, one more before handing back";
}

TEST_F(RegressionTestRecorderTest, EndStepStopsAtTheGuidesStepNumber) {
  struct Case {
    int32_t endStep;
    size_t clicks;
  };
  // The guide moves on one card with each click; stop after the release reaching step 1.
  button->sceneObject()->AddComponent<CardOnClick>();
  // With end step 1 the first release adds a card, the path reaches size 1 and the second press is
  // never played. End step 0 sets no stop, so both clicks arrive.
  for (const Case c : {Case{1, 1}, Case{0, 2}}) {
    SCOPED_TRACE(c.endStep);
    // Cards added by the case before would otherwise count towards this case's end step.
    UI::ResourceUI::ProcedureGuideWindowData::Reset();
    TestRecorder::endStep() = c.endStep;
    WriteRecording({Event(500, true), Event(500, false), Event(500, true), Event(500, false)});
    Journal().clear();
    Recorder()->Playback();
    // Each event takes two seconds and the end one more, so four events need about 9 seconds or
    // 540 frames; the limit of 720 leaves room.
    FramesUntil([] { return !MouseWrapper::playbackTesting(); }, 60 * 12);
    const Lines j = Journal();
    EXPECT_EQ(static_cast<size_t>(std::count(j.begin(), j.end(), "Button.Click")), c.clicks);
  }
}

TEST_F(RegressionTestRecorderTest, NothingIsRecordedOrPlayedInVR) {
  engine::Application::isVR(true);
  TestRecorder* recorder = Recorder();
  recorder->BeginRecording();
  Press({500, 500});
  Release({500, 500});
  EXPECT_TRUE(recorder->mouseEvents.events.empty());
  // Saving still succeeds in VR and writes a valid file with an empty event list.
  ASSERT_TRUE(recorder->Save());
  std::ifstream in(TestRecorder::filePath());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), R"({"events":[]})");
  // A playable file is put in place so that the refusal below can only come from VR, not from a
  // recording with no events.
  WriteRecording({Event(500, true)});
  Recorder()->Playback();
  EXPECT_FALSE(MouseWrapper::playbackTesting());
}

TEST_F(RegressionTestRecorderTest, RecordingIsSavedWhenTheScenarioIsLeft) {
  TestRecorder* recorder = Recorder();
  recorder->BeginRecording();
  Press({500, 500});
  Release({500, 500});
  ASSERT_EQ(recorder->mouseEvents.events.size(), 2u);
  // Until the scenario is left the events are held in memory only; the exit callbacks write the
  // file and end the recording.
  EXPECT_FALSE(std::filesystem::exists(TestRecorder::filePath()));
  // What leaving the scenario runs.
  for (const auto& callback : ScenarioStages::exitCallbacks())
    callback();
  EXPECT_TRUE(std::filesystem::exists(TestRecorder::filePath()));
  EXPECT_FALSE(recorder->recording);
}

TEST_F(RegressionTestRecorderTest, FilesOfTheWrongShapePlayNothing) {
  // The texts fail at different depths: no JSON, events that are no array, an element that is no
  // object, a down value that is no boolean, and a position that is no object.
  for (const char* text : {"not json", R"({"events": {}})", R"({"events": [1]})",
                           R"({"events": [{"position": {"x": 1}, "down": "yes"}]})",
                           R"({"events": [{"position": 3, "down": true}]})"}) {
    SCOPED_TRACE(text);
    std::filesystem::create_directories(TestRecorder::filePath().parent_path());
    std::ofstream(TestRecorder::filePath(), std::ios::binary) << text;
    // Without this, the error logged for an earlier text would satisfy the check for this one.
    log.Clear();
    TestRecorder* recorder = Recorder();
    recorder->Playback();
    EXPECT_FALSE(MouseWrapper::playbackTesting());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "does not read"));
    // The playback counts as failed, so the play ends as a failure.
    EXPECT_EQ(recorder->playbackState, TestRecorder::PlaybackState::Failed);
  }
}

}  // namespace
}  // namespace Quorvanta::Tests
