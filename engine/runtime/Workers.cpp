/*
 * Carries closures to an executor and brings their outcome back through the main-thread queue.
 * Workers::Run wraps the work so that success or failure text is recorded on the executing thread,
 * then posts a callback which picks the delegate to call. Both executors keep a first-in,
 * first-out queue under a mutex and run each item with that mutex released. The executor in use
 * sits in one process-wide slot.
 */
#include "engine/runtime/Workers.h"

#include <algorithm>

namespace engine {

ThreadPoolExecutor::ThreadPoolExecutor(unsigned threads) {
  // A request for 0 threads still gets one worker, since otherwise submitted items would never
  // run.
  threads = std::max(1u, threads);
  for (unsigned i = 0; i < threads; ++i) {
    threads_.emplace_back([this](std::stop_token stop) { Loop(stop); });
  }
}

ThreadPoolExecutor::~ThreadPoolExecutor() {
  // Every worker is told to stop before the first join, so they wind down together instead of one
  // by one.
  for (auto& t : threads_)
    t.request_stop();
  wake_.notify_all();
  threads_.clear();  // joins
}

void ThreadPoolExecutor::Submit(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
  }
  wake_.notify_one();
}

void ThreadPoolExecutor::Loop(std::stop_token stop) {
  while (true) {
    std::function<void()> item;
    {
      std::unique_lock lock(mutex_);
      // The wait returns the predicate's value, so after a stop request workers still drain the
      // queue and leave only when it is empty.
      if (!wake_.wait(lock, stop, [this] { return !work_.empty(); })) return;
      item = std::move(work_.front());
      work_.pop_front();
    }
    try {
      item();
    } catch (...) {
      // Work items report their own failures; nothing may escape a worker thread.
    }
  }
}

void ManualExecutor::Submit(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  work_.push_back(std::move(work));
}

bool ManualExecutor::RunOne() {
  std::function<void()> item;
  {
    std::lock_guard lock(mutex_);
    if (work_.empty()) return false;
    item = std::move(work_.front());
    work_.pop_front();
  }
  try {
    item();
  } catch (...) {
  }
  return true;
}

size_t ManualExecutor::RunAll() {
  size_t n = 0;
  while (RunOne())
    ++n;
  return n;
}

size_t ManualExecutor::pending() const {
  std::lock_guard lock(mutex_);
  return work_.size();
}

namespace {
struct ExecutorSlot {
  std::mutex mutex;
  std::shared_ptr<Executor> executor;
};
ExecutorSlot& Slot() {
  // Never deleted, so the slot stays usable while static objects are destroyed at exit.
  static ExecutorSlot* slot = new ExecutorSlot();
  return *slot;
}
}  // namespace

std::shared_ptr<Executor> Workers::SharedExecutor() {
  std::lock_guard lock(Slot().mutex);
  if (!Slot().executor) {
    // The count may be reported as 0, which the clamp turns into 1; 16 becomes 4.
    const unsigned hw = std::thread::hardware_concurrency();
    Slot().executor = std::make_shared<ThreadPoolExecutor>(std::clamp(hw, 1u, 4u));
  }
  return Slot().executor;
}

Executor& Workers::executor() {
  return *SharedExecutor();
}

void Workers::SetExecutor(std::shared_ptr<Executor> executor) {
  // A pool's destructor waits for its items, and an item that calls Run needs the slot's mutex, so
  // joining under the lock could deadlock.
  std::shared_ptr<Executor> previous;
  {
    std::lock_guard lock(Slot().mutex);
    previous = std::move(Slot().executor);
    Slot().executor = std::move(executor);
  }
  // `previous` (a pool) joins its threads here, outside the lock.
}

void Workers::Run(std::function<void()> work, Delegate<> onDone, Delegate<std::string> onError) {
  // Read at submission, so the post carries the caller's generation however late the work
  // finishes.
  const uint64_t generation = Engine::generation();
  SharedExecutor()->Submit([work = std::move(work), onDone = std::move(onDone),
                            onError = std::move(onError), generation]() {
    std::string error;
    bool ok = true;
    try {
      work();
    } catch (...) {
      ok = false;
      error = ErrorText(std::current_exception());
    }
    MainThreadQueue::Post(
        [ok, error, onDone, onError]() {
          if (ok) {
            onDone();
          } else {
            Fail(onError, error);
          }
        },
        generation);
  });
}

std::string Workers::ErrorText(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return ex.what();
  } catch (...) {
    return "unknown exception";
  }
}

void Workers::Fail(const Delegate<std::string>& onError, const std::string& error) {
  if (onError.valid()) {
    onError(error);
  } else {
    Log::Error("Worker task failed: " + error);
  }
}

}  // namespace engine
