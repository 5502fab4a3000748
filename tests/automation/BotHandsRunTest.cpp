// The bot run: its step state machine, target choice, recording file, guide loop and
// playback.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "automation/bot/BotHandsActionDeterminer.h"
#include "automation/bot/BotHandsEmulator.h"
#include "automation/bot/BotHandsErrorLogger.h"
#include "automation/bot/BotHandsRecorder.h"
#include "automation/bot/BotHandsState.h"
#include "core/scenario/ActivityController.h"
#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/SceneObject.h"
#include "engine/host/Host.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"
#include "guides/ProcedureGuideCardElementData.h"
#include "guides/ProcedureGuideTopBar.h"
#include "guides/ProcedureGuideWindowData.h"
#include "guides/procedure/ProcedureGuideModel.h"
#include "guides/tours/InteractionHelperController.h"
#include "instruments/Probe.h"
#include "instruments/Tool.h"
#include "instruments/ToolManager.h"
#include "interaction/ActionObject.h"
#include "interaction/ActionObjectController.h"
#include "interaction/GroupAction.h"
#include "interaction/SimpleAction.h"
#include "navigation/inspection/InspectionController.h"
#include "navigation/inspection/InspectionTarget.h"
#include "platform/LearningResource.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/bar/ResourceBarMenuOptionData.h"
#include "resource_ui/bar/ResourceBarMenuView.h"
#include "resource_ui/bar/ResourceBarToolboxMenuData.h"
#include "resource_ui/bar/ResourceBarView.h"
#include "resource_ui/bar/ToolboxMenu.h"
#include "resource_ui/elements/ActionObjectPropertyData.h"
#include "resource_ui/elements/InspectionTargetPropertyData.h"
#include "resource_ui/notifications/ResourceNotificationWindowData.h"
#include "resource_ui/notifications/ResourceNotificationWindowView.h"
#include "resource_ui/notifications/ResourceUINotificationsController.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/TempDir.h"
#include "ui/style/OptionData.h"

namespace Quorvanta::Tests {
namespace {

using BotHands::ActionType;
using BotHands::BotHandsActionDeterminer;
using BotHands::BotHandsEmulator;
using BotHands::BotHandsRecorder;
using BotHands::BotHandsRecorderEvent;
using BotHands::BotHandsState;
using BotHands::EmulationType;
using BotHands::StepFacts;
using BotHands::StepState;
using engine::Vector3;

// Returns an empty string when the file cannot be opened; binary mode leaves the final newline as
// the single byte the recording test looks for.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The rules are tried in a fixed order: world looked at, teleport done, notification, then the
// lock of the guide card together with running tweens and the time in transition. Several cases
// set facts for two rules at once, so that a swapped order would show. ChooseStepState works on
// the passed facts, which is why no engine is set up.
TEST(BotHandsStateTest, ManageStepStateTakesTheFirstRuleThatHolds) {
  struct Case {
    const char* name;
    StepFacts facts;
    StepState expected;
  };
  // The baseline has passed the first two rules: the world is checked and the teleport is over.
  // Left otherwise at its defaults it counts as a locked, still card and gives ActionStart.
  StepFacts ready;
  ready.isWorldStateChecked = true;
  ready.tpFinished = true;
  // Captures the baseline by copy and changes another copy, so no case sees the changes of the
  // case before.
  const auto with = [ready](auto change) {
    StepFacts f = ready;
    change(f);
    return f;
  };
  const Case cases[] = {
      {"step not looked at", with([](StepFacts& f) {
         // The unlocked card alone would mean AdvancePG and the unfinished teleport TPWait; the
         // unchecked world wins over both.
         f.isWorldStateChecked = false;
         f.tpFinished = false;
         f.pgUnlocked = true;
       }),
       StepState::StepStart},
      {"teleport not done", with([](StepFacts& f) {
         f.tpFinished = false;
         f.notificationActive = true;
       }),
       StepState::TPWait},
      {"notification before the card", with([](StepFacts& f) {
         f.notificationActive = true;
         f.pgUnlocked = true;
       }),
       StepState::AdvanceNotiWindow},
      {"locked and still", ready, StepState::ActionStart},
      {"locked, tweens running", with([](StepFacts& f) { f.tweensOnAO = true; }),
       StepState::AOTransition},
      {"locked, already in transition",
       with([](StepFacts& f) { f.stepState = StepState::AOTransition; }), StepState::AOTransition},
      {"unlocked and still", with([](StepFacts& f) {
         // AOTransition holds a locked card, as in the case above, but an unlocked card with no
         // tweens leaves it at once.
         f.pgUnlocked = true;
         f.stepState = StepState::AOTransition;
       }),
       StepState::AdvancePG},
      {"unlocked, tweens running", with([](StepFacts& f) {
         f.pgUnlocked = true;
         f.tweensOnAO = true;
       }),
       StepState::AOTransition},
      {"a second of transition", with([](StepFacts& f) {
         // With 1 second spent in transition the step looks for a further action although the
         // tweens still run.
         f.tweensOnAO = true;
         f.currTransTime = 1.0f;
         f.stepState = StepState::AOTransition;
       }),
       StepState::AdditionalActionCheck},
      {"the check alternates", with([](StepFacts& f) {
         // The time is well past 1 second, yet the last state was the check, so this pass goes
         // back to the transition. Check and transition take turns; otherwise the check would
         // repeat on each pass while tweens run.
         f.tweensOnAO = true;
         f.currTransTime = 5.0f;
         f.stepState = StepState::AdditionalActionCheck;
       }),
       StepState::AOTransition},
      {"after the check rule 4 may act", with([](StepFacts& f) {
         // The same time and last state as above, but no tweens: the step counts as still and may
         // act.
         f.currTransTime = 5.0f;
         f.stepState = StepState::AdditionalActionCheck;
       }),
       StepState::ActionStart},
      {"about to unlock: wait, do not act", with([](StepFacts& f) { f.pgSettling = true; }),
       StepState::AOTransition},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BotHandsState::ChooseStepState(c.facts), c.expected);
  }
}

// The failure log goes to a data folder of the test's own, not the user's.
class BotHandsStateWorldTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    savedData = engine::Host::dataPath();
    engine::Host::dataPath(folder.path());
  }
  void TearDown() override {
    engine::Host::dataPath(savedData);
    EngineTest::TearDown();
  }
  qv::test::TempDir folder;
  std::filesystem::path savedData;
};

TEST_F(BotHandsStateWorldTest, TransitionTimeCountsFrameTimeAndTimesOutWith40) {
  // Frames advance by the virtual clock, so deltaTime does not depend on how fast the test runs.
  // One frame is run first because ManageStepTransition adds the time of the last frame.
  engine::Time::UseVirtualClock(0.5);
  engine::Player::Run(1);
  BotHandsState::ResetAll();
  auto* ao = engine::SceneObject::Create("Switch")->AddComponent<InteractionSystem::SimpleAction>();
  ao->CurrentStateName = "Open";
  BotHandsState::s().currAO = ao;
  BotHandsState::s().expectedAOState = "Closed";
  BotHandsState::ManageStepTransition();
  EXPECT_FLOAT_EQ(BotHandsState::s().currTransTime, engine::Time::deltaTime());
  // Placing the count at the limit avoids running the whole wait; the next call then requests the
  // quit with 40.
  BotHandsState::s().currTransTime = BotHandsState::TRANSITION_TIMEOUT;
  BotHandsState::ManageStepTransition();
  EXPECT_TRUE(engine::Application::quitRequested());
  EXPECT_EQ(engine::Application::exitCode(), 40);
  const std::string log = ReadText(BotHands::BotHandsErrorLogger::logPath());
  EXPECT_NE(log.find("Time out in AO state transition on SceneObject: Switch. State At Timeout: "
                     "Open State Expected: Closed"),
            std::string::npos);
  // A new step starts the count afresh; the final flag is the loop's own.
  BotHandsState::s().finalStepComplete = true;
  BotHandsState::ResetStepStateVars();
  EXPECT_EQ(BotHandsState::s().currTransTime, 0.0f);
  EXPECT_TRUE(BotHandsState::s().finalStepComplete);
  EXPECT_FALSE(BotHandsState::s().currAO);
}

TEST(BotHandsActionDeterminerTest, ClickSpotsFollowTheBoxInTheirFixedOrder) {
  // The box is given by centre and size: size (2, 4, 6) gives half extents (1, 2, 3), so spot 1 is
  // the corner with the largest coordinates and spot 2 its opposite. A zero coordinate means the
  // middle on that axis: one zero is the middle of an edge, as at 9 and 20, two zeros the middle
  // of a face.
  const engine::Bounds box(Vector3(0, 0, 0), Vector3(2, 4, 6));
  const auto spots = BotHandsEmulator::BuildClickPtsList(box);
  ASSERT_EQ(spots.size(), 21u);
  EXPECT_EQ(spots[0], Vector3(0, 0, 0));
  EXPECT_EQ(spots[1], Vector3(1, 2, 3));
  EXPECT_EQ(spots[2], Vector3(-1, -2, -3));
  EXPECT_EQ(spots[3], Vector3(1, 2, -3));
  EXPECT_EQ(spots[9], Vector3(1, 2, 0));
  EXPECT_EQ(spots[12], Vector3(1, 0, 0));   // the +x face
  EXPECT_EQ(spots[15], Vector3(0, 0, -3));  // the -z face
  EXPECT_EQ(spots[17], Vector3(-1, 0, 0));  // the -x face
  EXPECT_EQ(spots[20], Vector3(-1, -2, 0));
  const auto flat =
      BotHandsEmulator::BuildClickPtsList(engine::Bounds(Vector3(5, 5, 5), Vector3()));
  // With no size the half extents are zero and each spot falls on the centre; the list keeps its
  // length, so duplicates are not removed.
  ASSERT_EQ(flat.size(), 21u);
  for (const Vector3& spot : flat)
    EXPECT_EQ(spot, Vector3(5, 5, 5));
}

class BotHandsActionDeterminerWorldTest : public engine::testing::EngineTest {};

TEST_F(BotHandsActionDeterminerWorldTest, ActionKindsFollowTheirRules) {
  struct Case {
    const char* name;
    bool group, action, collider, probe, toolboxQuestion;
    ActionType expected;
  };
  // The rows hold the precedence: a group is ClickGA even under a toolbox question, a toolbox
  // question outranks the plain click on an action object, and an action object without a collider
  // becomes ClickFauxGA. A collider alone is not enough for an action.
  const Case cases[] = {
      {"group with a collider", true, false, true, false, false, ActionType::ClickGA},
      {"group under a toolbox question", true, false, true, false, true, ActionType::ClickGA},
      {"action object, toolbox question", false, true, true, false, true,
       ActionType::ClickToolboxAO},
      {"action object without collider", false, true, false, false, false, ActionType::ClickFauxGA},
      {"probe", false, false, true, true, false, ActionType::PlaceProbe},
      {"plain action object", false, true, true, false, false, ActionType::ClickSimpleAO},
      {"nothing to act on", false, false, true, false, false, ActionType::UnknownAction},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SceneObject* object = engine::SceneObject::Create(c.name);
    if (c.collider) object->AddComponent<engine::BoxCollider>();
    if (c.group) object->AddComponent<InteractionSystem::GroupAction>();
    if (c.action) object->AddComponent<InteractionSystem::SimpleAction>();
    if (c.probe) object->AddComponent<Instruments::Probe>();
    EXPECT_EQ(BotHandsActionDeterminer::DetermineActionType(
                  object, c.toolboxQuestion ? "Open the Toolbox and take the meter" : "Is it on?"),
              c.expected);
  }
  // A null object is a valid argument and gives the same answer as an object with nothing to act
  // on.
  EXPECT_EQ(BotHandsActionDeterminer::DetermineActionType(nullptr, ""), ActionType::UnknownAction);
}

class BotHandsRecorderTest : public engine::testing::EngineTest {};

TEST_F(BotHandsRecorderTest, RecordingReadsBackFieldByField) {
  qv::test::TempDir folder;
  const auto file = folder / BotHandsRecorder::kFileName;
  // This event carries two points, a probe index and both names; the last event below adds a top
  // bar offset, so between them each field is non-zero or non-empty at least once. One lost or
  // swapped on the way to the file therefore shows in the comparison at the end.
  BotHandsRecorderEvent drag(EmulationType::SSDragProbe, 1.25f, nullptr, Vector3(0.1f, 1.2f, 0.5f),
                             Vector3(0.3f, 1.3f, 0.45f), 1, "Multimeter", 0.0f, "Red lead");
  drag.itID = "Control board";
  BotHandsRecorder::AddEvent(BotHandsRecorderEvent(EmulationType::PGClick, 0.5f, nullptr,
                                                   Vector3(960, 540, 0), {}, 0, "", 0.0f, ""));
  BotHandsRecorder::AddEvent(drag);
  BotHandsRecorder::AddEvent(BotHandsRecorderEvent(EmulationType::UIClick, 0.0f, nullptr,
                                                   Vector3(10, 20, 0), {}, 0, "", 44.0f, ""));
  // Plain auto copies the list, so the clear further down does not empty the expected value too.
  const auto written = BotHandsRecorder::emulationEvents();
  ASSERT_TRUE(BotHandsRecorder::SaveFile(file));
  const std::string text = ReadText(file);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line";
  // rfind with position 0 can only match at the start, which makes this a prefix test: the kind is
  // written as a number (PGClick is 1) and whole floats keep a .0.
  EXPECT_EQ(text.rfind("[{\"emType\":1,\"timeBeforeEvent\":0.5,\"clickPtSS1\":{\"x\":960.0", 0),
            0u);
  // Emptied so that the events compared below can only come from the file.
  BotHandsRecorder::emulationEvents().clear();
  ASSERT_TRUE(BotHandsRecorder::LoadFile(file));
  EXPECT_EQ(BotHandsRecorder::emulationEvents(), written);
}

TEST_F(BotHandsRecorderTest, BadFilesLeaveTheListAndWaitsAreClamped) {
  qv::test::TempDir folder;
  // One event to be kept. The sizes of 1 below count on the shared list being empty before this
  // line.
  BotHandsRecorder::AddEvent(BotHandsRecorderEvent());
  // A whole event but for a kind or probe index that is no 32-bit whole number.
  const auto event = [](const std::string& kind, const std::string& probe) {
    return "[{\"emType\":" + kind +
           R"(,"timeBeforeEvent":0,"clickPtSS1":{"x":0,"y":0,"z":0},)"
           R"("clickPtSS2":{"x":0,"y":0,"z":0},"probeIndex":)" +
           probe + R"(,"itID":"","toolID":"","topBarOffset":0,"probeName":""}])" + "\n";
  };
  // Empty, not JSON, an object in place of an array, a kind of the wrong type, and an event with
  // missing fields; then numbers that do not fit a 32-bit integer. 1.5e10 is whole but too large,
  // 2.5 is not whole, -3000000000 lies below -2147483648, and 4294967296 is 2 to the 32nd, which a
  // plain narrowing would quietly turn into 0.
  for (const std::string& text :
       {std::string(), std::string("not json\n"), std::string("{\"emType\":0}\n"),
        std::string("[{\"emType\":\"zero\"}]\n"),
        std::string("[{\"emType\":0,\"timeBeforeEvent\":1}]\n"), event("1.5e10", "0"),
        event("2.5", "0"), event("1", "1e20"), event("1", "-3000000000"),
        event("4294967296", "0")}) {
    SCOPED_TRACE(text);
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // LoadFile opens it.
    std::ofstream(folder / "bad.json") << text;
    EXPECT_FALSE(BotHandsRecorder::LoadFile(folder / "bad.json"));
    EXPECT_EQ(BotHandsRecorder::emulationEvents().size(), 1u);
  }
  EXPECT_FALSE(BotHandsRecorder::LoadFile(folder / "missing.json"));
  std::ofstream(folder / "good.json") << event("4", "-2");
  ASSERT_TRUE(BotHandsRecorder::LoadFile(folder / "good.json"));
  // Still 1 and not 2: a good load replaces the list instead of adding to it. The -2 shows that a
  // negative index within range is accepted.
  ASSERT_EQ(BotHandsRecorder::emulationEvents().size(), 1u);
  EXPECT_EQ(BotHandsRecorder::emulationEvents()[0].emType, EmulationType::SSDragPlace);
  EXPECT_EQ(BotHandsRecorder::emulationEvents()[0].probeIndex, -2);
  // Waits are held between 0 and 60 seconds, and NaN becomes 0. Ordered comparisons with NaN are
  // false, so NaN needs care of its own in any change to the clamp.
  EXPECT_EQ(BotHandsRecorder::ClampWait(-3.0f), 0.0f);
  EXPECT_EQ(BotHandsRecorder::ClampWait(2.5f), 2.5f);
  EXPECT_EQ(BotHandsRecorder::ClampWait(1e9f), 60.0f);
  EXPECT_EQ(BotHandsRecorder::ClampWait(std::nanf("")), 0.0f);
}

// A guide on a canvas with the bot on its own object, in a fresh working directory.
class BotHandsEmulatorTest : public engine::testing::EngineTest {
 protected:
  using Card = std::shared_ptr<UI::ResourceUI::ProcedureGuideCardElementData>;

  // The order counts: data path and working directory are saved before each moves to the temporary
  // folder, the clock is fixed before the first frame, and the loader gets one frame before the
  // guide state is set up.
  void SetUp() override {
    EngineTest::SetUp();
    savedData = engine::Host::dataPath();
    engine::Host::dataPath(folder.path());
    savedDirectory = std::filesystem::current_path();
    // The recording is opened by its bare file name, so the working directory decides where it
    // lands.
    std::filesystem::current_path(folder.path());
    // At 60 frames a second of virtual time the bot's timed waits pass in a known number of
    // frames, however fast the machine is.
    engine::Time::UseVirtualClock(1.0 / 60.0);
    canvas = engine::UIFactory::CreateCanvas();
    loader = canvas->sceneObject()->AddComponent<UI::ResourceUI::UIRootLoader>();
    engine::Player::Run(1);
    // No scene file is read here, so the flag is raised by hand and lowered again in TearDown.
    Json::JsonLoaderObject::finishedLoading() = true;
    resource = std::make_shared<WebPlatform::LearningResource>();
    resource->name = "Bot lesson";
    ActivityController::currentLearningResource() = resource;
    UI::ResourceUI::ProcedureGuideModel::Get().Reset();
    InteractionHelperController::queue().clear();
    BotHandsState::ResetAll();
  }
  void TearDown() override {
    UI::ResourceUI::ProcedureGuideModel::Get().Reset();
    UI::ResourceUI::ProcedureGuideWindowData::Reset();
    ActivityController::currentLearningResource().reset();
    ActivityController::Reset();
    Json::JsonLoaderObject::finishedLoading() = false;
    // The process leaves the temporary folder before the folder member is destroyed; some
    // platforms refuse to delete a directory that is in use as the working directory.
    std::filesystem::current_path(savedDirectory);
    engine::Host::dataPath(savedData);
    EngineTest::TearDown();
  }
  // Links a card in two places: the loader's list, which holds the card itself, and the parent's
  // child ids, whose order is the order of the answers. An empty answer is not set at all, as for
  // the first card, which follows from no choice.
  Card Add(const std::shared_ptr<UI::ResourceUI::UIData>& parent, const std::string& question,
           const std::string& answer) {
    auto card = std::make_shared<UI::ResourceUI::ProcedureGuideCardElementData>(question);
    card->question(question);
    if (!answer.empty()) card->answer(answer);
    loader->sceneData.push_back(card);
    parent->childrenIDs.push_back(card->id);
    return card;
  }
  // First card "Is it on?" (Yes right, No), then the end card under Yes.
  Card StartGuide() {
    resource->level_mode = "training";
    window = std::make_shared<UI::ResourceUI::ProcedureGuideWindowData>("Guide");
    loader->sceneData.push_back(window);
    Card first = Add(window, "Is it on?", "");
    Card yes = Add(first, "Replace it", "Yes");
    Add(first, "Check it", "No");
    // Maps the id of the window to the card that is right, here Yes. The list now holds the
    // window, the first card, Yes and No at indexes 0 to 3, which a test below relies on when it
    // takes entry 2 as the end card.
    loader->answers = {{window->id, yes->id}};
    window->Initialize();
    window->Draw(canvas->transform(), true);
    return first;
  }
  BotHandsEmulator* MakeBot() {
    // The frame lets the new component start before a test calls it.
    auto* bot = engine::SceneObject::Create("botHandsEmulator")->AddComponent<BotHandsEmulator>();
    engine::Player::Run(1);
    return bot;
  }
  int RunToExit(int frames = 6000) {
    // -1 stands for a run that never asked to quit, a value that no test expects. 6000 frames are
    // 100 seconds at the fixture's 60 frames a second.
    engine::Player::RunUntil([] { return engine::Application::quitRequested(); }, frames);
    return engine::Application::quitRequested() ? engine::Application::exitCode() : -1;
  }

  qv::test::TempDir folder;
  std::filesystem::path savedData, savedDirectory;
  engine::Canvas* canvas = nullptr;
  UI::ResourceUI::UIRootLoader* loader = nullptr;
  std::shared_ptr<WebPlatform::LearningResource> resource;
  std::shared_ptr<UI::ResourceUI::ProcedureGuideWindowData> window;
};

TEST_F(BotHandsEmulatorTest, GuideLoopAnswersEveryCardSavesTheRecordingAndEndsWith99) {
  StartGuide();
  BotHandsEmulator* bot = MakeBot();
  ASSERT_TRUE(BotHandsState::IsPGPresent());
  // With level_mode training the bot plays the guide live: it answers the first card with Yes,
  // which leads to the end card, answers that too, saves its clicks and quits with 99.
  bot->RunThroughScenario();
  EXPECT_EQ(RunToExit(), 99);
  EXPECT_EQ(bot->mode, "play");
  ASSERT_EQ(bot->steps.size(), 2u);
  EXPECT_EQ(bot->steps[0].question, "Is it on?");
  EXPECT_EQ(bot->steps[1].question, "Replace it");
  EXPECT_TRUE(UI::ResourceUI::ProcedureGuideModel::Get().state().ended);
  // Both card answers went into the file, one click each.
  ASSERT_TRUE(BotHandsRecorder::LoadFile());
  // A successful load replaces the list, so these events come from the file and not from what the
  // run left in memory.
  ASSERT_EQ(BotHandsRecorder::emulationEvents().size(), 2u);
  for (const auto& event : BotHandsRecorder::emulationEvents())
    EXPECT_EQ(event.emType, EmulationType::PGClick);
}

TEST_F(BotHandsEmulatorTest, CardNamingAMissingActionObjectEndsWith10AndItsRowAndSnapshot) {
  Card first = StartGuide();
  // The end card asks for an object the scene does not hold.
  auto broken = std::dynamic_pointer_cast<UI::ResourceUI::ProcedureGuideCardElementData>(
      loader->sceneData[2]);
  // The first card is answered as usual and the run fails on this one, which gives step 2 in the
  // row and in the picture's name.
  broken->actionObject(
      std::make_shared<UI::ResourceUI::ActionObjectPropertyData>("no-such-object", ""));
  std::ofstream(BotHandsRecorder::kFileName) << "[]\n";
  BotHandsEmulator* bot = MakeBot();
  bot->RunThroughScenario();
  EXPECT_EQ(RunToExit(), 10);
  const std::string log = ReadText(BotHands::BotHandsErrorLogger::logPath());
  EXPECT_NE(log.find(";Bot lesson;2;Could not identify an object to click;"), std::string::npos)
      << log;
  engine::Player::Run(2);  // the snapshot is taken at the end of the frame
  EXPECT_TRUE(std::filesystem::exists(folder / "Screenshots" / "Bot lesson_2.png"));
  // A failed run leaves the earlier recording as it was.
  EXPECT_EQ(ReadText(BotHandsRecorder::kFileName), "[]\n");
  (void)first;
}

// An error raised inside a bot routine ends the run with a failure code and its row: never
// with 0, which a caller would take for a run that went well.
TEST_F(BotHandsEmulatorTest, ACaughtErrorEndsTheRunWithAFailureCodeAndItsRow) {
  StartGuide();
  BotHandsEmulator* bot = MakeBot();
  // EndOnError is called directly with the text of an error, so no routine has to throw. It must
  // write the row and request the quit before it returns, since no frame runs before the checks.
  bot->EndOnError("BotMissingObjectError: no probe", true);
  ASSERT_TRUE(engine::Application::quitRequested());
  EXPECT_EQ(engine::Application::exitCode(), BotHandsEmulator::kExitCaughtError);
  EXPECT_NE(engine::Application::exitCode(), 0);
  const std::string log = ReadText(BotHands::BotHandsErrorLogger::logPath());
  EXPECT_NE(log.find("BotHands encountered a(n) BotMissingObjectError: no probe"),
            std::string::npos)
      << log;
}

TEST_F(BotHandsEmulatorTest, ANewTargetIsWaitedForAndTheSameOrNoneIsNot) {
  auto* inspection =
      engine::SceneObject::Create("Inspector")->AddComponent<ViewHandling::InspectionController>();
  auto* panel =
      engine::SceneObject::Create("Panel")->AddComponent<ViewHandling::InspectionTarget>();
  panel->LocationName = "Panel";
  panel->TransitionTime = 0.75f;
  // The card names its target by text, which must equal the LocationName registered here for
  // CheckWorldState to find it.
  inspection->RegisterTarget(panel);
  Card first = StartGuide();
  first->inspectionTargetPropertyData(
      std::make_shared<UI::ResourceUI::InspectionTargetPropertyData>("Panel"));
  auto& d = BotHandsState::s();
  BotHandsState::CheckWorldState();
  EXPECT_EQ(d.currIT.get(), panel);
  EXPECT_FLOAT_EQ(d.tpTimeIT, 0.75f);
  EXPECT_FALSE(d.tpFinished);
  // The next step names the same target: no wait.
  BotHandsState::ResetStepStateVars();
  // The reset clears the step but the last target is still known: naming it again means the view
  // is already there, so the time is 0 and the teleport counts as done.
  BotHandsState::CheckWorldState();
  EXPECT_EQ(d.tpTimeIT, 0.0f);
  EXPECT_TRUE(d.tpFinished);
}

// A notification counts for the step only while it shows buttons; the one bound to the
// step's action object is taken before any other that shows.
TEST_F(BotHandsEmulatorTest, NotificationRulesFollowTheShownButtonsAndTheStepsObject) {
  EXPECT_FALSE(BotHandsState::IsNotificationWindowsActive());
  EXPECT_EQ(BotHandsState::GetActiveNotificationWindow(), nullptr);
  engine::SceneObject::Create("Steps")->AddComponent<InteractionSystem::ActionObjectController>();
  auto* lamp = engine::SceneObject::Create("Lamp")->AddComponent<InteractionSystem::ActionObject>();
  lamp->id = "lamp";
  auto* valve =
      engine::SceneObject::Create("Valve")->AddComponent<InteractionSystem::ActionObject>();
  valve->id = "valve";
  auto* controller = UI::ResourceUI::ResourceUINotificationsController::Instance();
  engine::Player::Run(1);

  // Cancel alone: shown, yet nothing to choose.
  controller->ShowResourceUINotification("lamp", nullptr);
  engine::Player::Run(2);
  // The two calls ask different things: this one wants a window with choices, the next returns the
  // first that shows even without them.
  EXPECT_FALSE(BotHandsState::IsNotificationWindowsActive());
  auto shown = BotHandsState::GetActiveNotificationWindow();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->actionObjectID(), "lamp");

  UI::OptionDataList choices;
  choices.options = {std::make_shared<UI::OptionData>("Open", nullptr, engine::Delegate<>()),
                     std::make_shared<UI::OptionData>("Closed", nullptr, engine::Delegate<>())};
  controller->ShowResourceUINotification("valve", &choices);
  engine::Player::Run(2);
  EXPECT_TRUE(BotHandsState::IsNotificationWindowsActive());
  // Without a step object the first shown one answers; with one, its own.
  EXPECT_EQ(BotHandsState::GetActiveNotificationWindow()->actionObjectID(), "lamp");
  BotHandsState::s().currAO = engine::Ref<InteractionSystem::ActionObject>(valve);
  EXPECT_EQ(BotHandsState::GetActiveNotificationWindow()->actionObjectID(), "valve");

  // A hidden one no longer counts.
  auto valveNotification = BotHandsState::GetActiveNotificationWindow();
  valveNotification->notificationView()->sceneObject()->SetActive(false);
  // Only the lamp's window is left, which has no choices, so the answer turns false although a
  // window still shows.
  EXPECT_FALSE(BotHandsState::IsNotificationWindowsActive());
  BotHandsState::s().currAO = {};
  EXPECT_EQ(BotHandsState::GetActiveNotificationWindow()->actionObjectID(), "lamp");
}

TEST_F(BotHandsEmulatorTest, PlaybackEndings) {
  struct Case {
    const char* name;
    const char* mode;
    const char* file;  // null: no recording
    int code;
    const char* row;
  };
  // An absent and a malformed file give the same failure. An empty array is a valid recording with
  // nothing to replay, so the run goes on to its end and is judged there: an assessment by its
  // score, a challenge by whether the final card was reached.
  const Case cases[] = {
      {"no recording", "challenge", nullptr, 10, "Bot recording missing or unreadable"},
      {"unreadable recording", "assessment", "[{\"emType\":true}]\n", 10,
       "Bot recording missing or unreadable"},
      {"empty recording, assessment", "assessment", "[]\n", 10, "The assessment replay scored 0"},
      {"empty recording, challenge without a guide", "challenge", "[]\n", 10,
       "Playback ended before the final guide card"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh scene per case, inside one test. GoogleTest has already called SetUp and will call
    // TearDown at the end, so the pair is run in this order to stay balanced.
    TearDown();
    SetUp();
    resource->level_mode = c.mode;
    // The temporary folder belongs to the fixture object and outlives the TearDown above, so the
    // files of the case before are still in it.
    std::filesystem::remove(BotHandsRecorder::kFileName);
    std::filesystem::remove(BotHands::BotHandsErrorLogger::logPath());
    if (c.file != nullptr) std::ofstream(BotHandsRecorder::kFileName) << c.file;
    BotHandsEmulator* bot = MakeBot();
    bot->RunThroughScenario();
    EXPECT_EQ(RunToExit(), c.code);
    EXPECT_EQ(bot->mode, "playback");
    EXPECT_EQ(bot->eventsReplayed, 0);
    const std::string log = ReadText(BotHands::BotHandsErrorLogger::logPath());
    if (c.row != nullptr) {
      // The row names the failure first, then its detail.
      const size_t row = log.find(std::string(";N/A;") + c.row);
      EXPECT_NE(row, std::string::npos) << log;
      if (row != std::string::npos) {
        // row points at ";N/A;", which is 5 characters long, so the search starts at the failure
        // text. The N/A at the line's end fills the column where a step row has its screenshot.
        EXPECT_NE(log.find(";N/A\n", row + 5), std::string::npos) << log;
      }
    } else {
      EXPECT_EQ(log, "");
    }
  }
}

// The bot's single actions, each started on its own.
class BotHandsActionsTest : public BotHandsEmulatorTest {
 protected:
  // Runs one action of the bot to its end.
  void RunAction(BotHandsEmulator* bot, engine::Routine routine, int frames = 600) {
    engine::RoutineHandle handle = bot->StartRoutine(std::move(routine));
    // The limit of 600 frames is 10 seconds of virtual time; a routine still running then fails
    // the check below. That ASSERT leaves only this helper, so the calling test goes on with its
    // own checks.
    for (int i = 0; i < frames && handle.running(); ++i)
      engine::Player::Frame();
    ASSERT_FALSE(handle.running());
  }
};

TEST_F(BotHandsActionsTest, FailedActionsLeaveTheirErrorText) {
  Card first = StartGuide();
  first->actionObject(std::make_shared<UI::ResourceUI::ActionObjectPropertyData>("valve", "Open"));
  engine::SceneObject::Create("Steps")->AddComponent<InteractionSystem::ActionObjectController>();
  // A plain action object: a click on it changes nothing.
  auto* valve =
      engine::SceneObject::Create("Valve")->AddComponent<InteractionSystem::ActionObject>();
  valve->id = "valve";
  valve->sceneObject()->AddComponent<engine::BoxCollider>();
  engine::Ref<engine::SceneObject> valveObject(valve->sceneObject());
  engine::SceneObject* eyes = engine::SceneObject::Create("Main Camera");
  eyes->tag("MainCamera");
  eyes->AddComponent<engine::Camera>();
  eyes->transform()->position({0.0f, 0.0f, -10.0f});
  auto* controller = UI::ResourceUI::ResourceUINotificationsController::Instance();
  BotHandsEmulator* bot = MakeBot();

  struct Case {
    const char* name;
    // A callable and not a finished routine: the work that prepares a case runs when the case is
    // reached, after the error text and clicks are cleared.
    std::function<engine::Routine()> action;
    std::string error;
    bool retried = false;  // clicked the object at more than one spot
  };
  // The order matters: the cases share one scene and one bot, and the last one leaves a
  // notification open, which the case before it needs to be absent.
  const Case cases[] = {
      {"no object", [&] { return bot->DetermineAction({}); },
       "Could not identify an object to click"},
      // Nothing changes the valve's state, so no spot counts.
      {"click without effect",
       [&] { return bot->PerformClickAction(valveObject, ActionType::ClickSimpleAO); },
       "Could not click colliders on SceneObject: Valve", true},
      // The valve is no group: nothing to drag onto.
      {"drag without a point", [&] { return bot->PerformProbeDrag(valveObject); },
       "Could not drag action to proper place on SceneObject: Valve"},
      {"no notification", [&] { return bot->AdvanceAONotif(); },
       "Expected notification window but could not find it"},
      {"no button fits",
       [&] {
         UI::OptionDataList choices;
         // Neither label is Open, the state the first card names for the valve, so no button fits
         // and the error text names the object by its id.
         choices.options = {
             std::make_shared<UI::OptionData>("Left", nullptr, engine::Delegate<>()),
             std::make_shared<UI::OptionData>("Right", nullptr, engine::Delegate<>())};
         controller->ShowResourceUINotification("valve", &choices);
         engine::Player::Run(2);
         BotHandsState::s().currAO = engine::Ref<InteractionSystem::ActionObject>(valve);
         // The card stays locked, so the window must be answered by one of its buttons.
         auto& bar = UI::ResourceUI::ProcedureGuideWindowData::topBar();
         bar->answerButton1()->interactable(false);
         bar->answerButton2()->interactable(false);
         return bot->AdvanceAONotif();
       },
       "Couldn't find which dialog transition box to click with current AO being: valve"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bot->errorMsg.clear();
    BotHandsState::s().attemptedClicks.clear();
    RunAction(bot, c.action());
    EXPECT_EQ(bot->errorMsg, c.error);
    if (c.retried) {
      // More than one entry shows that the bot went on to further spots before it gave up.
      EXPECT_GT(BotHandsState::s().attemptedClicks.size(), 1u);
    }
  }
}

TEST_F(BotHandsActionsTest, TheCardIsAnsweredWithTheControlOfItsCorrectIndex) {
  struct Case {
    const char* name;
    size_t right;  // the correct answer's position among the card's answers
    size_t answers;
    int control;  // 1, 2: that button; 3: the dropdown
  };
  // With two answers the position picks the button, 0 the first and 1 the second; with three the
  // answer is chosen in the dropdown.
  const Case cases[] = {
      {"first of two", 0, 2, 1},
      {"second of two", 1, 2, 2},
      {"third of three", 2, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    resource->level_mode = "training";
    window = std::make_shared<UI::ResourceUI::ProcedureGuideWindowData>("Guide");
    loader->sceneData.push_back(window);
    Card first = Add(window, "Which one?", "");
    std::vector<Card> answers;
    for (size_t i = 0; i < c.answers; ++i)
      answers.push_back(Add(first, "After " + std::to_string(i), "Answer " + std::to_string(i)));
    loader->answers = {{window->id, answers[c.right]->id}};
    window->Initialize();
    window->Draw(canvas->transform(), true);
    BotHandsEmulator* bot = MakeBot();
    auto& bar = UI::ResourceUI::ProcedureGuideWindowData::topBar();
    ASSERT_TRUE(bar);
    engine::Player::Run(2);
    ASSERT_EQ(BotHandsState::CorrectAnswerIndex(), static_cast<int32_t>(c.right));
    // The three controls have different types; the casts bring them to their common base so that
    // the conditional has one type.
    const engine::Component* control =
        c.control == 1 ? static_cast<const engine::Component*>(bar->answerButton1())
        : c.control == 2
            ? static_cast<const engine::Component*>(bar->answerButton2())
            : static_cast<const engine::Component*>(bar->answerDropdown()->dropdown.get());
    ASSERT_NE(control, nullptr);
    // The bar lays itself out again once the card is answered: the control's place is the
    // one it had while the card was shown.
    const engine::Vector3 controlSpot = control->transform()->position();
    RunAction(bot, bot->AdvancePGStep());
    EXPECT_EQ(bot->errorMsg, "");
    const auto& clicks = BotHandsState::s().attemptedClicks;
    // A dropdown takes two clicks, one to open it and one on the option; a button takes one.
    ASSERT_EQ(clicks.size(), c.control == 3 ? 2u : 1u);
    EXPECT_EQ(clicks[0], controlSpot);
    if (c.control == 3) {
      const auto& options = bar->answerDropdown()->dropdownOptions;
      ASSERT_GT(options.size(), c.right);
      EXPECT_NE(clicks[1], clicks[0]);
      EXPECT_EQ(clicks[1].x, options[c.right]->button->transform()->position().x);
    }
  }
}

// The toolbox action opens the authored toolbox menu and takes up the tool the card names,
// and no other; a card that names none leaves the toolbox open. The bar's own panel is
// never used: without an authored menu nothing is clicked. No click spot hits anything
// here (there is no event system), so the clicks must reach the controls themselves.
TEST_F(BotHandsActionsTest, TheToolboxActionOpensTheToolboxAndTakesTheNamedTool) {
  struct Case {
    bool authored;  // an authored toolbox menu, else the bar's own panel
    const char* question;
    const char* taken;  // the tool in use afterwards, or null for none
  };
  // The three rows separate the conditions: menu and named tool, menu without a tool, and a named
  // tool that only the bar's own panel offers.
  const Case cases[] = {
      {true, "Open the Toolbox and take the Multimeter", "Multimeter"},
      {true, "Open the Toolbox", nullptr},
      {false, "Open the Toolbox and take the Multimeter", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.authored ? "authored: " : "bar panel: ") + c.question);
    TearDown();
    SetUp();
    Card first = StartGuide();
    first->question(c.question);
    // The wanted tool comes second, so a bot that simply took the first entry would be caught.
    const char* names[] = {"Manometer", "Multimeter"};
    for (const std::string name : names) {
      auto* tool = engine::SceneObject::Create(name)->AddComponent<Instruments::Tool>();
      tool->toolName = name;
      Instruments::ToolManager::RegisterTool(tool);
    }
    engine::Transform* toolbox = nullptr;
    std::function<bool()> isOpen;
    if (c.authored) {
      auto data = std::make_shared<UI::ResourceUI::ResourceBarToolboxMenuData>("Toolbox");
      loader->sceneData.push_back(data);
      for (const std::string name : names) {
        auto option = std::make_shared<UI::ResourceUI::ResourceBarMenuToolOptionData>(name);
        // The option carries the name under which the tool was registered, which ties a click on
        // it to that tool.
        option->toolName(name);
        loader->sceneData.push_back(option);
        data->childrenIDs.push_back(option->id);
      }
      data->Draw(canvas->transform(), true);
      engine::Player::Run(3);  // the queued options draw
      auto* menu = dynamic_cast<UI::ResourceUI::ResourceBarMenuView*>(data->resourceElement.get());
      ASSERT_NE(menu, nullptr);
      ASSERT_EQ(menu->childMenuOptions().size(), 2u);
      toolbox = menu->transform();
      // Captured by value: the pointer variable ends with this block, while the check runs after
      // it.
      isOpen = [menu] { return menu->isOpen(); };
    } else {
      engine::SceneObject* bar = engine::UIFactory::CreateUIObject("Bar", canvas->transform());
      static_cast<engine::RectTransform*>(bar->transform())->sizeDelta({600.0f, 60.0f});
      bar->AddComponent<UI::ResourceUI::ResourceBarView>();
      UI::ResourceUI::ToolboxMenu::Build(bar->transform());
      engine::Player::Run(1);  // the panel starts and makes its tiles
      auto* panel = UI::ResourceUI::ToolboxMenu::Instance();
      ASSERT_NE(panel, nullptr);
      // The panel does offer both tools, so a run that takes none has not merely found it empty.
      ASSERT_EQ(panel->toolboxMenuOptions.size(), 2u);
      toolbox = panel->transform();
      isOpen = [panel] { return panel->isOpen(); };
    }
    BotHandsEmulator* bot = MakeBot();
    BotHandsState::s().attemptedClicks.clear();

    RunAction(bot, bot->PerformToolboxAction());
    const Instruments::Tool* active = Instruments::ToolManager::ActiveTool();
    const std::string inUse = active != nullptr ? active->toolName : std::string();
    EXPECT_EQ(inUse, c.taken != nullptr ? c.taken : "");
    if (!c.authored) {
      EXPECT_FALSE(isOpen()) << "the bar's panel is left alone";
      EXPECT_TRUE(BotHandsState::s().attemptedClicks.empty());
      continue;
    }
    EXPECT_EQ(isOpen(), c.taken == nullptr) << "a taken option closes the toolbox";
    // The opener is expected 50 units right of the menu's position. Both authored cases expect
    // this one spot: taking the option adds none to the list, so a tool in use with a single entry
    // is correct.
    const Vector3 opener = toolbox->position() + Vector3(50.0f, 0.0f, 0.0f);
    EXPECT_EQ(BotHandsState::s().attemptedClicks, std::vector<Vector3>{opener});
  }
}

}  // namespace
}  // namespace Quorvanta::Tests
