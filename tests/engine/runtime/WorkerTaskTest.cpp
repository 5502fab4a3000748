// Worker tasks polled or waited for by the main thread.
#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/runtime/WorkerTask.h"
#include "tests/engine/core/EngineTest.h"

namespace engine::testing {
namespace {

class WorkerTaskTest : public EngineTest {
 protected:
  void TearDown() override {
    // The executor is static state: one left installed would also serve the tests that follow, and
    // `idle` would queue their work without running it.
    Workers::SetExecutor(nullptr);
    EngineTest::TearDown();
  }
};

TEST_F(WorkerTaskTest, AWaitRunsTheWorkItselfWhenNoWorkerHasBegunIt) {
  auto idle = std::make_shared<ManualExecutor>();
  Workers::SetExecutor(idle);
  int runs = 0;
  // The first run gives 1 * 42 = 42; a second would raise `runs` to 2, which the last check would
  // catch.
  auto task = WorkerTask<int>::Start([&runs] { return ++runs * 42; });
  EXPECT_FALSE(task.ready());
  task.Wait();
  EXPECT_TRUE(task.ready());
  EXPECT_EQ(task.Take(), 42);
  EXPECT_EQ(task.Take(), std::nullopt);  // taken
  idle->RunAll();                        // the queued item finds the work done
  EXPECT_EQ(runs, 1);
}

TEST_F(WorkerTaskTest, AFailureLeavesNoResultAndItsReason) {
  auto task = WorkerTask<int>::Start([]() -> int { throw std::runtime_error("bad text"); });
  task.Wait();
  EXPECT_EQ(task.Take(), std::nullopt);
  EXPECT_EQ(task.error(), "bad text");
}

TEST_F(WorkerTaskTest, ThePoolRunsTheWorkOffTheMainThreadUntilItIsReady) {
  const std::thread::id mainThread = std::this_thread::get_id();
  std::atomic<bool> release{false};
  auto task = WorkerTask<bool>::Start([&release, mainThread] {
    // Holding the worker here makes the `ready()` check below certain to see unfinished work.
    while (!release)
      std::this_thread::yield();
    return std::this_thread::get_id() != mainThread;
  });
  EXPECT_FALSE(task.ready());
  release = true;
  // Polls instead of calling `Wait()`, which may run unstarted work on this thread and make the
  // thread comparison false. The loop gives up after 2000 sleeps of at least 1 ms each.
  for (int i = 0; i < 2000 && !task.ready(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(task.ready());
  EXPECT_EQ(task.Take(), true);  // run by a worker
}

}  // namespace
}  // namespace engine::testing
