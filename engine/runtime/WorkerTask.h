#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "engine/runtime/Workers.h"

namespace engine {

// One piece of work handed to the worker executor, whose result the main thread either
// polls (ready, once per frame) or waits for (Wait). A wait runs the work on the waiting
// thread when no worker has begun it yet, so it never depends on a free worker or on a
// manual executor being run; the work runs exactly once either way. The work must not
// touch engine objects. Copies share one task.
template <class R>
class WorkerTask {
 public:
  WorkerTask() = default;

  static WorkerTask Start(std::function<R()> work) {
    WorkerTask task;
    task.state_ = std::make_shared<State>();
    task.state_->work = std::move(work);
    Workers::executor().Submit([state = task.state_] { state->Run(); });
    return task;
  }

  bool valid() const { return state_ != nullptr; }
  // The work has ended, with a result or a failure.
  bool ready() const {
    std::lock_guard lock(state_->mutex);
    return state_->finished;
  }
  // Until the work has ended; runs it here when no worker has taken it yet.
  void Wait() const {
    state_->Run();
    std::unique_lock lock(state_->mutex);
    state_->done.wait(lock, [this] { return state_->finished; });
  }
  // Once ready: the result (moved out; empty when the work failed or it was taken).
  std::optional<R> Take() {
    std::lock_guard lock(state_->mutex);
    return std::exchange(state_->result, std::nullopt);
  }
  // Once ready: why the work failed; empty when it did not.
  std::string error() const {
    std::lock_guard lock(state_->mutex);
    return state_->error;
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable done;
    std::function<R()> work;
    bool started = false;
    bool finished = false;
    std::optional<R> result;
    std::string error;

    void Run() {
      std::function<R()> taken;
      {
        std::lock_guard lock(mutex);
        if (started) return;
        started = true;
        taken = std::move(work);
      }
      std::optional<R> value;
      std::string failure;
      try {
        value.emplace(taken());
      } catch (const std::exception& e) {
        failure = e.what();
      } catch (...) {
        failure = "unknown exception";
      }
      {
        std::lock_guard lock(mutex);
        result = std::move(value);
        error = std::move(failure);
        finished = true;
      }
      done.notify_all();
    }
  };

  std::shared_ptr<State> state_;
};

}  // namespace engine
