#pragma once

#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

class RoutineScheduler;
namespace detail {
class RoutineTask;
}

// A step routine: a C++20 coroutine started on a Behaviour (StartRoutine), which owns
// it. The first part runs inside the start call; each `co_await` of a Wait suspends it
// until the frame loop resumes it; `co_await` of another Routine runs that one to its
// end, nested. A Routine that is never started, or is stopped while suspended, frees its
// frame. Write routines as member functions or free functions taking their arguments by
// value; a lambda routine must not capture by reference.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle finished) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    detail::RoutineTask* task = nullptr;
    Handle parent;  // the routine awaiting this one, if nested

    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    // Logs the exception and ends the whole routine; it never reaches the frame loop.
    void unhandled_exception() noexcept;
  };

  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
  };

  Routine() = default;
  Routine(Routine&& other) noexcept;
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }

  NestedAwaiter operator co_await() & noexcept { return {handle_}; }
  NestedAwaiter operator co_await() && noexcept { return {handle_}; }

 private:
  friend class detail::RoutineTask;
  friend class RoutineScheduler;
  explicit Routine(Handle handle) : handle_(handle) {}

  Handle handle_;
};

namespace detail {

enum class WaitKind {
  None,
  NextFrame,
  Seconds,
  SecondsRealtime,
  Until,
  While,
  EndOfFrame,
  FixedStep,
  Routine,
};

struct WaitSpec {
  WaitKind kind = WaitKind::None;
  double amount = 0.0;  // seconds to wait, turned into `until` when the wait starts
  double until = 0.0;
  std::function<bool()> predicate;
  std::weak_ptr<RoutineTask> awaited;
};

struct WaitAwaiter {
  WaitSpec spec;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine);
  void await_resume() const noexcept {}
};

}  // namespace detail

// A started routine, as StartRoutine returns it; a weak handle that can stop it or be
// awaited (`co_await handle` waits until that routine has ended, tested once per frame).
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineTask> task) : task_(std::move(task)) {}

  // Started and not yet ended or stopped.
  bool running() const;
  bool done() const { return !running(); }
  explicit operator bool() const { return running(); }
  friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) {
    return !a.task_.owner_before(b.task_) && !b.task_.owner_before(a.task_);
  }

  detail::WaitAwaiter operator co_await() const;

 private:
  friend class Behaviour;
  std::weak_ptr<detail::RoutineTask> task_;
};

// The waits of a routine: `co_await Wait::Seconds(0.5f);`.
struct Wait {
  // The next frame, after Update.
  static detail::WaitAwaiter NextFrame();
  // Seconds of scaled time, from the moment of the wait; tested once per frame.
  static detail::WaitAwaiter Seconds(float seconds);
  // Seconds of unscaled (real, or virtual-clock) time.
  static detail::WaitAwaiter SecondsRealtime(float seconds);
  // Until the predicate holds, tested once per frame after Update, from the next frame.
  static detail::WaitAwaiter Until(std::function<bool()> predicate);
  // While the predicate holds.
  static detail::WaitAwaiter While(std::function<bool()> predicate);
  // The end of this frame, after rendering.
  static detail::WaitAwaiter EndOfFrame();
  // After the next fixed step's FixedUpdate.
  static detail::WaitAwaiter FixedStep();
};

}  // namespace engine
