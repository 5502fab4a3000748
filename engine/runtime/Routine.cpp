/*
 * Passes control between nested coroutines and turns each wait into a record that the frame loop
 * can test. Awaiting a Routine transfers straight into the child, and the child's end transfers
 * back to its parent, with `task->current` following so that the scheduler resumes the innermost
 * frame. A Wait moves its WaitSpec into the task and suspends, which returns control to whoever
 * resumed the routine. Each coroutine frame is owned by one Routine object, which destroys it.
 */
#include "engine/runtime/Routine.h"

#include <cassert>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/runtime/Time.h"

namespace engine {

Routine::Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}

Routine& Routine::operator=(Routine&& other) noexcept {
  // Without this test a self-move would destroy the frame and then keep the dead handle.
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() noexcept {
  const Object* context = task ? task->owner.get() : nullptr;
  Log::Exception(std::current_exception(), context);
  // The coroutine still goes on to its final suspend, where this flag keeps the parent from being
  // resumed: a fault in a nested routine ends the whole chain.
  if (task) task->faulted = true;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
  promise_type& promise = finished.promise();
  detail::RoutineTask* task = promise.task;
  if (task && promise.parent && !task->faulted) {
    task->current = promise.parent;
    return promise.parent;
  }
  // Reached when the root ends or any level faults. The no-op coroutine hands control back to the
  // scheduler's resume call, which then finishes the task.
  if (task) task->finished = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
  promise_type& p = child.promise();
  // The child needs the task before it runs, since its own waits are stored there, and the parent,
  // to return to at its end.
  p.task = parent.promise().task;
  p.parent = parent;
  if (p.task) p.task->current = child;
  return child;
}

namespace detail {

void WaitAwaiter::await_suspend(Routine::Handle routine) {
  RoutineTask* task = routine.promise().task;
  assert(task && "a wait outside a started routine");
  if (!task) return;
  switch (spec.kind) {
    case WaitKind::Seconds:
      // A wait of 0.5 begun at time 2.0 is due at 2.5. Within a fixed step the start is read from
      // fixed time.
      spec.until = Time::timeAsDouble() + spec.amount;
      break;
    case WaitKind::SecondsRealtime:
      spec.until = Time::realtimeSinceStartupAsDouble() + spec.amount;
      break;
    default:
      break;
  }
  task->wait = std::move(spec);
  // Lets ResumeFrameWaits pass over a wait that began in the current frame.
  task->waitFrame = Time::frameCount();
}

}  // namespace detail

bool RoutineHandle::running() const {
  // A task that no longer exists counts as ended.
  auto task = task_.lock();
  return task && !task->finished && !task->stopRequested;
}

detail::WaitAwaiter RoutineHandle::operator co_await() const {
  detail::WaitSpec spec;
  spec.kind = detail::WaitKind::Routine;
  // The reference is weak, so waiting does not keep the other routine alive; an empty handle
  // simply ends the wait at its first test.
  spec.awaited = task_;
  return {std::move(spec)};
}

namespace {
detail::WaitAwaiter MakeWait(detail::WaitKind kind, double amount = 0.0,
                             std::function<bool()> predicate = {}) {
  detail::WaitSpec spec;
  spec.kind = kind;
  spec.amount = amount;
  spec.predicate = std::move(predicate);
  return {std::move(spec)};
}
}  // namespace

detail::WaitAwaiter Wait::NextFrame() {
  return MakeWait(detail::WaitKind::NextFrame);
}
detail::WaitAwaiter Wait::Seconds(float seconds) {
  return MakeWait(detail::WaitKind::Seconds, seconds);
}
detail::WaitAwaiter Wait::SecondsRealtime(float seconds) {
  return MakeWait(detail::WaitKind::SecondsRealtime, seconds);
}
detail::WaitAwaiter Wait::Until(std::function<bool()> predicate) {
  return MakeWait(detail::WaitKind::Until, 0.0, std::move(predicate));
}
detail::WaitAwaiter Wait::While(std::function<bool()> predicate) {
  return MakeWait(detail::WaitKind::While, 0.0, std::move(predicate));
}
detail::WaitAwaiter Wait::EndOfFrame() {
  return MakeWait(detail::WaitKind::EndOfFrame);
}
detail::WaitAwaiter Wait::FixedStep() {
  return MakeWait(detail::WaitKind::FixedStep);
}

}  // namespace engine
