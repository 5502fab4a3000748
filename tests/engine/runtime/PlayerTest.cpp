/*
 * Pins down the frame loop: the order of its stages, how the clocks and fixed steps advance, and
 * how it ends or refuses to be re-entered. Stage order is read from the Journal, where behaviours,
 * routines, services and event handlers all write, so one list shows their order relative to each
 * other. The clock tests run whole frames on a virtual clock, which makes times and step counts
 * exact numbers. Services run only while their Connection lives, so the tests keep those in
 * locals.
 */
#include "engine/core/ObjectTable.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/core/EngineTest.h"

namespace engine::testing {
namespace {

class PlayerTest : public EngineTest {};

void Note(const std::string& s) {
  Journal().push_back(s);
}

class Probe : public Behaviour {
 public:
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }

  // The caller picks the wait, so one body serves every kind. The label is taken by value because
  // the routine reads it after the caller's argument is gone.
  Routine WaitFor(detail::WaitAwaiter wait, std::string label) {
    co_await wait;
    Note(label);
  }
  void Later() { Note("delayed call"); }
};

TEST_F(PlayerTest, OneFrameRunsItsStagesInOrder) {
  auto* probe = SceneObject::Create("probe")->AddComponent<Probe>();
  SceneObject* doomed = SceneObject::Create("doomed");
  doomed->AddComponent<QuietRecorder>();
  SceneManager::RegisterScene("Extra");
  // Held in an array to the end of the test, because dropping a Connection ends its service.
  Connection services[] = {
      Player::AddService(PlayerStage::Delivery, [] { Note("Delivery service"); }),
      Player::AddService(PlayerStage::FixedStep, [] { Note("FixedStep service"); }),
      Player::AddService(PlayerStage::Tweens, [] { Note("Tweens service"); }),
      Player::AddService(PlayerStage::CanvasUpdate, [] { Note("CanvasUpdate service"); }),
      Player::AddService(PlayerStage::Render, [] { Note("Render service"); }),
  };
  Player::Frame();  // frame 1 has no fixed step; frame 2 has one

  // Everything from here to the quit is requested between frames, so that one frame has work for
  // each stage.
  probe->StartRoutine(probe->WaitFor(Wait::NextFrame(), "routine: next frame"));
  probe->StartRoutine(probe->WaitFor(Wait::EndOfFrame(), "routine: end of frame"));
  probe->StartRoutine(probe->WaitFor(Wait::FixedStep(), "routine: fixed step"));
  probe->Invoke(Bind(probe, &Probe::Later), 0.0f);
  MainThreadQueue::Post([] { Note("queued call"); });
  SceneObject::Create("new")->AddComponent<QuietRecorder>();
  Object::Destroy(doomed);
  SceneManager::sceneLoaded().Add([](Scene s, LoadSceneMode) { Note("loaded " + s.name()); });
  SceneManager::LoadSceneAsync("Extra", LoadSceneMode::Additive);
  Application::quitting().Add([] { Note("quitting"); });
  // Quitting does not cut the coming frame short: its stages all run, and the quit callbacks come
  // last.
  Application::Quit(3);
  // Removes what the first frame and the setup wrote, leaving only the frame under test.
  Journal().clear();

  Player::Frame();

  EXPECT_EQ(Journal(),
            (std::vector<std::string>{"Delivery service", "queued call",  // delivery
                                      "FixedUpdate", "FixedStep service", "routine: fixed step",
                                      "new.Start", "Update", "routine: next frame", "delayed call",
                                      "Tweens service", "LateUpdate", "CanvasUpdate service",
                                      "Render service", "routine: end of frame", "doomed.OnDisable",
                                      "doomed.OnDestroy",  // destruction
                                      "loaded Extra",      // scene loads
                                      "OnApplicationQuit", "quitting"}));
  SceneManager::UnregisterScene("Extra");
}

TEST_F(PlayerTest, ClockAdvancesOneFrameTimeAndFixedStepsFollowIt) {
  int fixedSteps = 0;
  float fixedDelta = 0;
  Connection c = Player::AddService(PlayerStage::FixedStep, [&] {
    ++fixedSteps;
    // Inside a fixed step deltaTime gives the step's length, 0.02; read after the frames below, it
    // gives 1/60 again.
    fixedDelta = Time::deltaTime();
  });
  std::vector<int> stepsPerFrame;
  for (int frame = 1; frame <= 6; ++frame) {
    const int before = fixedSteps;
    Player::Frame();
    stepsPerFrame.push_back(fixedSteps - before);
  }
  // Frame 1 ends at 0.0167 s, short of the first step at 0.02. Frame 2 reaches 0.033 and takes it,
  // frame 3 reaches 0.05 and takes the one at 0.04, and so on up to 0.1 at frame 6.
  EXPECT_EQ(stepsPerFrame, (std::vector<int>{0, 1, 1, 1, 1, 1}));
  EXPECT_FLOAT_EQ(fixedDelta, 0.02f);
  // Together with the six frames above this makes 60, one second, which holds 1 / 0.02 = 50 fixed
  // steps.
  Player::Run(54);
  EXPECT_EQ(Time::frameCount(), 60);
  EXPECT_FLOAT_EQ(Time::time(), 1.0f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.0f);
  EXPECT_EQ(fixedSteps, 50);
  EXPECT_FLOAT_EQ(Time::fixedTime(), 1.0f);
}

TEST_F(PlayerTest, TimeScaleScalesTimeButNotRealTime) {
  Time::timeScale(0.5f);
  Player::Run(60);
  // 60 frames are one real second, and half of it in scaled time.
  EXPECT_FLOAT_EQ(Time::time(), 0.5f);
  EXPECT_FLOAT_EQ(Time::unscaledTime(), 1.0f);
  EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.0f);
  Time::timeScale(0.0f);
  int fixedSteps = 0;
  // Added after the half-speed run, so it counts only the frames in which time stands still.
  Connection c = Player::AddService(PlayerStage::FixedStep, [&] { ++fixedSteps; });
  Player::Run(10);
  EXPECT_EQ(fixedSteps, 0);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
}

TEST_F(PlayerTest, VirtualClockFrameTimeIsASetting) {
  Time::UseVirtualClock(Time::kVrFrameTime);
  Player::Run(72);
  // 72 frames of this length come to one second; the tolerance takes up the rounding of the summed
  // frame times.
  EXPECT_NEAR(Time::time(), 1.0f, 1e-5f);
  Stopwatch watch = Stopwatch::StartNew();
  // The cast relies on UseVirtualClock above having installed a VirtualClock.
  static_cast<VirtualClock&>(Time::clock()).Advance(0.25);  // time passing inside a frame
  EXPECT_EQ(watch.ElapsedMilliseconds(), 250);
  EXPECT_FLOAT_EQ(Time::time(), 1.0f);  // the frame clock moves only per frame
}

TEST_F(PlayerTest, RunUntilReportsWhetherThePredicateHeld) {
  EXPECT_TRUE(Player::RunUntil([] { return Time::frameCount() == 5; }, 10));
  EXPECT_EQ(Time::frameCount(), 5);
  // The predicate is tested before any frame runs, so a limit of 0 can still succeed.
  EXPECT_TRUE(Player::RunUntil([] { return true; }, 0));  // holds already: no frame
  EXPECT_EQ(Time::frameCount(), 5);
  EXPECT_FALSE(Player::RunUntil([] { return false; }, 3));
  // The limit counts frames from this call: 5 + 3 = 8.
  EXPECT_EQ(Time::frameCount(), 8);
}

class Quitter : public Behaviour {
 public:
  void Update() override {
    if (Time::frameCount() == 4) Application::Quit(50);
  }
};

TEST_F(PlayerTest, QuitEndsTheLoopWithTheFirstCode) {
  SceneObject::Create("quitter")->AddComponent<Quitter>();
  // The loop stops at frame 4, well short of its limit of 100, and reports that the predicate did
  // not hold.
  EXPECT_FALSE(Player::RunUntil([] { return false; }, 100));
  EXPECT_EQ(Time::frameCount(), 4);
  EXPECT_TRUE(Application::quitRequested());
  EXPECT_EQ(Application::exitCode(), 50);
  // A later quit leaves the first exit code in place.
  Application::Quit(1);
  EXPECT_EQ(Application::exitCode(), 50);
  // The request stays in force after the loop has ended, so no more frames run until a reset
  // clears it.
  EXPECT_EQ(Player::Run(10), 0);
  Engine::Reset();
  EXPECT_FALSE(Application::quitRequested());
}

// Calls the two entry points that must not be re-entered, from inside a running frame.
class Nester : public Behaviour {
 public:
  void Update() override {
    Player::Frame();
    Engine::Reset();
  }
};

TEST_F(PlayerTest, FrameAndResetAreRefusedInsideAFrame) {
  // A Ref can be tested after the frame: had the nested reset gone through, the component would no
  // longer be there.
  Ref<Nester> n = SceneObject::Create("nester")->AddComponent<Nester>();
  Player::Frame();
  // The nested frame was not counted.
  EXPECT_EQ(Time::frameCount(), 1);
  EXPECT_TRUE(n);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Player::Frame was called from inside a frame"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Engine::Reset was called from inside a frame"));
}

TEST_F(PlayerTest, ServicesEndWithTheirConnection) {
  int calls = 0;
  {
    // The service ends with this scope, so of the two frames only the one inside it is counted.
    Connection c = Player::AddService(PlayerStage::Delivery, [&] { ++calls; });
    Player::Frame();
  }
  Player::Frame();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine::testing
