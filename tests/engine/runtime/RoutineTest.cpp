/*
 * Covers routines, coroutines that a behaviour hosts and the frame loop resumes: where each kind
 * of wait resumes, how nesting, stopping and exceptions work, and that their frames are freed.
 * Host offers one routine for each situation and records its progress as text with the frame
 * number, such as "child ends@2". Guard objects inside routine bodies count the live coroutine
 * frames, and the fixture's TearDown expects none after the world is reset. Counters that must
 * outlast the host are function statics, which SetUp sets back to zero.
 */
#include <memory>
#include <stdexcept>

#include "engine/runtime/Player.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Time.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/CaseName.h"

namespace engine::testing {
namespace {

class RoutineTest : public EngineTest {};

// Ticks of the endless routine, counted outside its host (whose memory may go).
int& Ticks() {
  static int ticks = 0;
  return ticks;
}

// Counts live routine frames: a Guard lives in a frame and dies with it.
int& LiveGuards() {
  static int live = 0;
  return live;
}
struct Guard {
  Guard() { ++LiveGuards(); }
  // A copy would be destroyed without having been counted, and the count would drift below the
  // truth.
  Guard(const Guard&) = delete;
  ~Guard() { --LiveGuards(); }
};

// The routines read and write the host's fields through this, so they must not run on once the
// host is gone.
class Host : public Behaviour {
 public:
  void Mark(const std::string& what) {
    marks.push_back(what + "@" + std::to_string(Time::frameCount()));
  }

  Routine Steps() {
    // Built when the body first runs, not when Steps() is called, so a routine that was never
    // started counts as 0.
    Guard guard;
    Mark("first part");
    co_await Wait::NextFrame();
    Mark("after next frame");
    co_await Wait::EndOfFrame();
    Mark("after end of frame");
    co_await Wait::Seconds(1.0f);
    Mark("after a second");
  }
  // Counts the tests of its condition, so the test can see how often, and from which frame, it is
  // evaluated.
  Routine WaitUntilFlag() {
    co_await Wait::Until([this] {
      ++tests;
      return flag;
    });
    Mark("flag seen");
  }
  Routine WaitWhileFlag() {
    co_await Wait::While([this] { return flag; });
    Mark("flag cleared");
  }
  // Two waits of a frame each: started in frame n, it ends in frame n + 2. The name is held by
  // value because it is read again after the waits.
  Routine Child(std::string name) {
    Guard guard;
    Mark(name + " starts");
    co_await Wait::NextFrame();
    co_await Wait::NextFrame();
    Mark(name + " ends");
  }
  Routine Parent() {
    Mark("parent starts");
    // The child's first part runs at once, in the parent's frame, and the parent goes on in the
    // frame the child ends.
    co_await Child("child");
    Mark("parent resumes");
    Routine second = Child("second");
    co_await second;
    Mark("parent ends");
  }
  // Never ends by itself, so the guard goes away only when the routine is stopped or its world is
  // reset.
  Routine Forever() {
    Guard guard;
    while (true) {
      co_await Wait::NextFrame();
      ++Ticks();
    }
  }
  Routine FixedSteps(int count) {
    for (int i = 0; i < count; ++i) {
      co_await Wait::FixedStep();
      ++ticks;
    }
    Mark("fixed steps done");
  }
  Routine Failing() {
    Guard guard;
    co_await Wait::NextFrame();
    // Thrown after a wait, so it surfaces inside the frame loop rather than in the StartRoutine
    // call.
    throw std::runtime_error("routine failed");
  }
  Routine FailingChildParent() {
    // The child's exception comes out of this co_await and ends the parent too, so the mark below
    // is never made.
    co_await Failing();
    Mark("never");
  }
  Routine StopsItself() {
    Mark("before stop");
    // Called from the routine that is running: the code up to the next co_await still executes,
    // and the routine ends there.
    StopAllRoutines();
    co_await Wait::NextFrame();
    Mark("after stop");
  }
  Routine AwaitHandle(RoutineHandle other) {
    co_await other;
    Mark("other ended");
  }
  Routine Realtime() {
    co_await Wait::SecondsRealtime(0.5f);
    Mark("half a real second");
  }

  std::vector<std::string> marks;
  bool flag = false;
  int tests = 0;
  int ticks = 0;
};

class RoutineHostTest : public RoutineTest {
 protected:
  void SetUp() override {
    RoutineTest::SetUp();
    // The counters are statics shared by all tests of the program, so each test has to start them
    // from zero.
    LiveGuards() = 0;
    Ticks() = 0;
    host = SceneObject::Create("host")->AddComponent<Host>();
  }
  void TearDown() override {
    // The reset comes first because it is what frees the routines still suspended; counting
    // earlier would find them alive.
    RoutineTest::TearDown();
    EXPECT_EQ(LiveGuards(), 0) << "a routine frame outlived its world";
  }
  Host* host = nullptr;
};

TEST_F(RoutineHostTest, WaitsResumeAtTheirPointsOfTheFrame) {
  host->StartRoutine(host->Steps());
  EXPECT_EQ(host->marks, std::vector<std::string>{"first part@0"});  // inside the start call
  Player::Frame();
  Player::Run(60);
  // Started before frame 1: next frame is frame 1, its end of frame the same frame; one
  // second of 1/60 s frames later is frame 61.
  EXPECT_EQ(host->marks, (std::vector<std::string>{"first part@0", "after next frame@1",
                                                   "after end of frame@1", "after a second@61"}));
  EXPECT_EQ(LiveGuards(), 0);
  EXPECT_EQ(host->routineCount(), 0u);
}

TEST_F(RoutineHostTest, ConditionIsTestedOncePerFrameFromTheNextFrame) {
  host->StartRoutine(host->WaitUntilFlag());
  // Starting the routine only suspends it; the condition is first tested in frame 1, which gives 3
  // tests after 3 frames.
  EXPECT_EQ(host->tests, 0);
  Player::Run(3);
  EXPECT_EQ(host->tests, 3);
  host->flag = true;
  Player::Frame();
  EXPECT_EQ(host->tests, 4);
  EXPECT_EQ(host->marks, std::vector<std::string>{"flag seen@4"});
  host->StartRoutine(host->WaitWhileFlag());
  // In frame 5 the flag is still set and the wait goes on; it is cleared before frame 6, where the
  // routine resumes.
  Player::Frame();
  host->flag = false;
  Player::Frame();
  EXPECT_EQ(host->marks.back(), "flag cleared@6");
}

TEST_F(RoutineHostTest, NestedRoutinesRunToTheirEndInsideTheParent) {
  host->StartRoutine(host->Parent());
  // Each child takes two frames and the second starts in the frame the first ends: 0 to 2, then 2
  // to 4.
  Player::Run(5);
  EXPECT_EQ(host->marks,
            (std::vector<std::string>{"parent starts@0", "child starts@0", "child ends@2",
                                      "parent resumes@2", "second starts@2", "second ends@4",
                                      "parent ends@4"}));
  EXPECT_EQ(LiveGuards(), 0);
}

TEST_F(RoutineHostTest, FixedStepWaitsCountFixedSteps) {
  host->StartRoutine(host->FixedSteps(5));
  Player::Run(5);  // frames 2..5 hold one fixed step each
  EXPECT_EQ(host->ticks, 4);
  // Frame 6 brings the fifth step, on which the loop ends.
  Player::Frame();
  EXPECT_EQ(host->marks, std::vector<std::string>{"fixed steps done@6"});
}

// One way of stopping a routine. The lambdas below capture nothing, so they convert to this plain
// function pointer.
struct StopCase {
  const char* name;
  void (*stop)(Host& host, const RoutineHandle& handle);
};

class RoutineStops : public RoutineHostTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineStops, StoppedRoutineFreesItsFrameAndNeverResumes) {
  // The handle is a value of its own, so it can still be asked after the case has destroyed the
  // host.
  RoutineHandle handle = host->StartRoutine(host->Forever());
  host->StartRoutine(host->Child("nested"));  // a second routine with a frame of its own
  // After one frame both routines are suspended, as Child needs two, so two guards are alive.
  Player::Run(1);
  ASSERT_TRUE(handle.running());
  ASSERT_EQ(LiveGuards(), 2);
  GetParam().stop(*host, handle);
  EXPECT_FALSE(handle.running());
  // Taken after the stop and read from the static, since in one case the host's memory may be gone
  // after the next frames.
  const int ticks = Ticks();
  Player::Run(3);
  EXPECT_EQ(Ticks(), ticks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineStops,
    ::testing::Values(
        StopCase{"StopRoutine", [](Host& h, const RoutineHandle& r) { h.StopRoutine(r); }},
        StopCase{"StopAllRoutines", [](Host& h, const RoutineHandle&) { h.StopAllRoutines(); }},
        StopCase{"OwnerDestroyed",
                 [](Host& h, const RoutineHandle&) { Object::DestroyImmediate(&h); }},
        StopCase{"ObjectDeactivated",
                 [](Host& h, const RoutineHandle&) { h.sceneObject()->SetActive(false); }},
        StopCase{"ParentDeactivated",
                 [](Host& h, const RoutineHandle&) {
                   // The host's own active flag is not touched: it becomes inactive only through
                   // its new parent.
                   SceneObject* p = SceneObject::Create("parent");
                   h.transform()->SetParent(p->transform());
                   p->SetActive(false);
                 }}),
    qv::test::CaseName{});

TEST_F(RoutineHostTest, DisablingTheBehaviourDoesNotStopItsRoutines) {
  host->StartRoutine(host->Forever());
  host->enabled(false);
  Player::Run(3);
  // One tick for each frame, although the behaviour is disabled.
  EXPECT_EQ(Ticks(), 3);
}

TEST_F(RoutineHostTest, StoppingByNameStopsOnlyThoseRoutines) {
  host->StartRoutine(host->Forever(), "ticker");
  host->StartRoutine(host->Child("kept"), "other");
  host->StopRoutine("ticker");
  Player::Run(3);
  // The ticker was stopped before its first wait was over, so it never counted; the other routine
  // still ends in frame 2.
  EXPECT_EQ(Ticks(), 0);
  EXPECT_EQ(host->marks.back(), "kept ends@2");
}

TEST_F(RoutineHostTest, ExceptionEndsTheRoutineAndIsLogged) {
  host->StartRoutine(host->FailingChildParent());
  RoutineHandle other = host->StartRoutine(host->Forever());
  Player::Run(3);
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "routine failed"));
  EXPECT_TRUE(host->marks.empty());
  // The failure stays with its own routine: another on the same host goes on and ticks in all 3
  // frames.
  EXPECT_TRUE(other.running());
  EXPECT_EQ(Ticks(), 3);
  host->StopAllRoutines();
  // Covers both frames: the one unwound by the exception in frame 1 and the one just stopped.
  EXPECT_EQ(LiveGuards(), 0);
}

TEST_F(RoutineHostTest, RoutineStoppingItselfEndsAtItsNextWait) {
  RoutineHandle h = host->StartRoutine(host->StopsItself());
  // The first part runs inside StartRoutine, so the routine has already ended at its first wait
  // when the call returns.
  EXPECT_FALSE(h.running());
  Player::Run(2);
  EXPECT_EQ(host->marks, std::vector<std::string>{"before stop@0"});
}

TEST_F(RoutineHostTest, AwaitingAHandleWaitsForThatRoutine) {
  // A second host, so the wait crosses from one behaviour's routine to another's.
  auto* other = SceneObject::Create("other")->AddComponent<Host>();
  RoutineHandle child = other->StartRoutine(other->Child("elsewhere"));
  host->StartRoutine(host->AwaitHandle(child));
  Player::Run(3);
  EXPECT_EQ(other->marks.back(), "elsewhere ends@2");
  // The waiting routine resumes in the same frame in which the awaited one ends.
  EXPECT_EQ(host->marks, std::vector<std::string>{"other ended@2"});
}

TEST_F(RoutineHostTest, RealtimeWaitIgnoresTheTimeScale) {
  Time::timeScale(0.0f);
  host->StartRoutine(host->Realtime());
  Player::Run(30);
  // Half a second of unscaled 1/60 s frames is 30 frames, even with scaled time standing still.
  EXPECT_EQ(host->marks, std::vector<std::string>{"half a real second@30"});
}

TEST_F(RoutineHostTest, InactiveOwnerRefusesToStart) {
  host->sceneObject()->SetActive(false);
  RoutineHandle h = host->StartRoutine(host->Forever());
  EXPECT_FALSE(h.running());
  EXPECT_EQ(LiveGuards(), 0);  // the refused routine's frame is freed
  EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be started"));
}

TEST_F(RoutineHostTest, RoutineNeverStartedFreesItsFrame) {
  {
    Routine r = host->Steps();
    EXPECT_EQ(LiveGuards(), 0);  // the first part has not run
  }
  EXPECT_EQ(LiveGuards(), 0);
  host->StartRoutine(host->Forever());
  EXPECT_EQ(LiveGuards(), 1);
  // TearDown resets the world with the routine suspended: its frame must go with it.
}

}  // namespace
}  // namespace engine::testing
