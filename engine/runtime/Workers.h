#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/MainThreadQueue.h"

namespace engine {

// Runs work items off the main thread.
class Executor {
 public:
  virtual ~Executor() = default;
  virtual void Submit(std::function<void()> work) = 0;
};

// A fixed pool of worker threads; joins them when destroyed (after finishing the
// items already taken).
class ThreadPoolExecutor final : public Executor {
 public:
  explicit ThreadPoolExecutor(unsigned threads);
  ~ThreadPoolExecutor() override;
  void Submit(std::function<void()> work) override;

 private:
  void Loop(std::stop_token stop);

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::deque<std::function<void()>> work_;
  std::vector<std::jthread> threads_;
};

// Runs nothing until told to, on the calling thread: deterministic worker tasks for
// tests.
class ManualExecutor final : public Executor {
 public:
  void Submit(std::function<void()> work) override;
  // Runs the oldest item; false when none.
  bool RunOne();
  // Runs items until none is left (including items they submit); returns how many.
  size_t RunAll();
  size_t pending() const;

 private:
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> work_;
};

// Worker tasks: `work` runs on the executor; its result (or its failure text) comes back
// to the main thread through the main-thread queue, in a later frame's delivery stage.
// Work must not touch engine objects.
class Workers {
 public:
  template <class R>
  static void Run(std::function<R()> work, Delegate<R> onDone, Delegate<std::string> onError = {}) {
    const uint64_t generation = Engine::generation();
    SharedExecutor()->Submit([work = std::move(work), onDone = std::move(onDone),
                              onError = std::move(onError), generation]() {
      auto result = std::make_shared<std::optional<R>>();
      std::string error;
      try {
        result->emplace(work());
      } catch (...) {
        error = ErrorText(std::current_exception());
      }
      MainThreadQueue::Post(
          [result, error, onDone, onError]() {
            if (result->has_value()) {
              onDone(std::move(**result));
            } else {
              Fail(onError, error);
            }
          },
          generation);
    });
  }
  static void Run(std::function<void()> work, Delegate<> onDone,
                  Delegate<std::string> onError = {});

  // The executor (a thread pool by default, made on first use).
  static Executor& executor();
  // Null returns to the default pool.
  static void SetExecutor(std::shared_ptr<Executor> executor);

 private:
  static std::shared_ptr<Executor> SharedExecutor();
  static std::string ErrorText(std::exception_ptr e);
  static void Fail(const Delegate<std::string>& onError, const std::string& error);
};

}  // namespace engine
