/*
 * Exercises work that comes back to the main thread later: timed calls on a behaviour, worker
 * tasks whose results a frame delivers, and calls posted from another thread. Caller and Receiver
 * store what reached them, so a test runs a known number of frames and compares exact lists. Most
 * worker tests install a manual executor: the work runs at RunAll, and its result waits for the
 * next Player::Frame. Where the owner is destroyed during the test, the calls write to the shared
 * Journal instead of the component.
 */
#include <atomic>
#include <stdexcept>
#include <thread>

#include "engine/runtime/MainThreadQueue.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Workers.h"
#include "tests/engine/core/EngineTest.h"

namespace engine::testing {
namespace {

class InvokeTest : public EngineTest {};

// Stores the frame number of each call, so a test checks when a call ran as well as how often.
class Caller : public Behaviour {
 public:
  void Tick() { ticks.push_back(Time::frameCount()); }
  void Other() { others.push_back(Time::frameCount()); }
  std::vector<int> ticks;
  std::vector<int> others;
};

TEST_F(InvokeTest, DelayedCallRunsOnceWhenItsTimeComes) {
  auto* c = SceneObject::Create("c")->AddComponent<Caller>();
  // At 1/60 s a frame, 0.5 s falls on frame 30; the ten frames left of the 40 would show a second
  // call.
  c->Invoke(Bind(c, &Caller::Tick), 0.5f);
  EXPECT_TRUE(c->IsInvoking());
  Player::Run(40);
  EXPECT_EQ(c->ticks, std::vector<int>{30});
  EXPECT_FALSE(c->IsInvoking());
}

TEST_F(InvokeTest, RepeatingCallStartsAfterItsDelayAndRepeats) {
  auto* c = SceneObject::Create("c")->AddComponent<Caller>();
  c->InvokeRepeating(Bind(c, &Caller::Tick), 0.0f, 0.25f);
  // 0.25 s is 15 frames, so 46 frames pass the call due at frame 45 and stop short of the next at
  // frame 60.
  Player::Run(46);
  // Due at time 0, 0.25, 0.5, 0.75: run in the first frame at or past each.
  EXPECT_EQ(c->ticks, (std::vector<int>{1, 15, 30, 45}));
}

TEST_F(InvokeTest, CancelTakesOneCallOrAll) {
  auto* c = SceneObject::Create("c")->AddComponent<Caller>();
  c->InvokeRepeating(Bind(c, &Caller::Tick), 0.1f, 0.1f);
  c->InvokeRepeating(Bind(c, &Caller::Other), 0.1f, 0.1f);
  // 0.1 s is 6 frames: both calls run at frame 6, and after the cancel only Other is left to run
  // at frame 12.
  Player::Run(6);
  c->CancelInvoke(Bind(c, &Caller::Tick));  // an equal delegate cancels it
  EXPECT_FALSE(c->IsInvoking(Bind(c, &Caller::Tick)));
  EXPECT_TRUE(c->IsInvoking(Bind(c, &Caller::Other)));
  Player::Run(6);
  EXPECT_EQ(c->ticks, std::vector<int>{6});
  EXPECT_EQ(c->others, (std::vector<int>{6, 12}));
  c->CancelInvoke();
  EXPECT_FALSE(c->IsInvoking());
}

TEST_F(InvokeTest, DelayedCallsEndWithTheirOwner) {
  // The callers' memory goes at the end of a frame, so calls are counted outside them.
  auto* c = SceneObject::Create("c")->AddComponent<Caller>();
  auto* target = SceneObject::Create("target")->AddComponent<Caller>();
  c->InvokeRepeating(Delegate<>(c, [] { Journal().push_back("c"); }), 0.0f, 0.1f);
  c->Invoke(Bind(target, &Caller::Tick), 0.2f);
  Object::DestroyImmediate(target->sceneObject());  // the call's own target goes
  // Has to be read before the next frame ends, while the destroyed component's memory is still
  // there.
  EXPECT_TRUE(target->ticks.empty());
  // Three frames hold only the call due at time 0; the next is due at frame 6, after c is gone.
  Player::Run(3);
  EXPECT_EQ(Journal(), std::vector<std::string>{"c"});
  Object::DestroyImmediate(c->sceneObject());
  Player::Run(20);
  EXPECT_EQ(Journal(), std::vector<std::string>{"c"});
}

TEST_F(InvokeTest, RepeatRateMustBePositive) {
  auto* c = SceneObject::Create("c")->AddComponent<Caller>();
  // A repeat rate of zero is refused outright: nothing is scheduled and an error is logged.
  c->InvokeRepeating(Bind(c, &Caller::Tick), 0.0f, 0.0f);
  EXPECT_FALSE(c->IsInvoking());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "repeat rate"));
}

// Worker tasks hand their results back through the main-thread queue.
class WorkersTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    manual = std::make_shared<ManualExecutor>();
    Workers::SetExecutor(manual);
  }
  void TearDown() override {
    // Puts the default pool back, so the manual executor does not stay installed after the test.
    Workers::SetExecutor(nullptr);
    EngineTest::TearDown();
  }
  // Shared with Workers, so the test can run the tasks it queued there.
  std::shared_ptr<ManualExecutor> manual;
};

class Receiver : public Behaviour {
 public:
  void OnResult(int v) { results.push_back(v); }
  void OnError(const std::string& e) { errors.push_back(e); }
  std::vector<int> results;
  std::vector<std::string> errors;
};

TEST_F(WorkersTest, ResultsArriveInTheDeliveryStageOfAFrame) {
  auto* r = SceneObject::Create("r")->AddComponent<Receiver>();
  Workers::Run<int>([] { return 6 * 7; }, Bind(r, &Receiver::OnResult));
  // An exception thrown in the work reaches the error delegate as its message, and the result
  // delegate is not called.
  Workers::Run<int>([]() -> int { throw std::runtime_error("parse failed"); },
                    Bind(r, &Receiver::OnResult), Bind(r, &Receiver::OnError));
  // The count includes the task that throws.
  EXPECT_EQ(manual->RunAll(), 2u);
  EXPECT_TRUE(r->results.empty());  // not before the frame loop delivers
  Player::Frame();
  EXPECT_EQ(r->results, std::vector<int>{42});
  EXPECT_EQ(r->errors, std::vector<std::string>{"parse failed"});
}

TEST_F(WorkersTest, ResultsForADestroyedReceiverOrAnEarlierWorldAreDropped) {
  auto* r = SceneObject::Create("r")->AddComponent<Receiver>();
  Workers::Run<int>([] { return 1; }, Delegate<int>(r, [](int) { Journal().push_back("result"); }));
  // The work finishes while the receiver is alive, so it is the waiting result that has to be
  // dropped.
  manual->RunAll();
  Object::DestroyImmediate(r->sceneObject());
  Player::Frame();
  EXPECT_TRUE(Journal().empty());

  // This delegate has no owner, so the reset alone must be what drops the call.
  Workers::Run([] {}, Delegate<>([] { Journal().push_back("old world"); }));
  Engine::Reset();  // the task was begun in the old world
  manual->RunAll();
  Player::Frame();
  EXPECT_TRUE(Journal().empty());
}

TEST_F(WorkersTest, ThreadPoolRunsWorkOffTheMainThread) {
  Workers::SetExecutor(nullptr);  // the default pool
  const std::thread::id mainThread = std::this_thread::get_id();
  // Atomic because the worker writes it; done can be a plain bool because its delegate runs on the
  // main thread, inside a frame.
  std::atomic<bool> offMain{false};
  bool done = false;
  Workers::Run([&] { offMain = std::this_thread::get_id() != mainThread; },
               Delegate<>([&] { done = true; }));
  // Real threads give no fixed frame for the result, so this polls, sleeping 1 ms a turn, and
  // gives up after 2000 frames.
  for (int i = 0; i < 2000 && !done; ++i) {
    Player::Frame();
    if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(done);
  EXPECT_TRUE(offMain);
}

TEST_F(WorkersTest, MainThreadQueueTakesCallsFromAnyThread) {
  int sum = 0;
  std::thread t([&] {
    for (int i = 1; i <= 10; ++i)
      MainThreadQueue::Post([&sum, i] { sum += i; });
  });
  // Joining first makes the pending count exact; sum is then changed only by the frame on this
  // thread, to 1 + 2 + ... + 10 = 55.
  t.join();
  EXPECT_EQ(MainThreadQueue::pending(), 10u);
  Player::Frame();
  EXPECT_EQ(sum, 55);
}

}  // namespace
}  // namespace engine::testing
