/*
 * Starts coroutines on a behaviour and resumes them when their waits are met. The owner's list
 * holds each task, while `tasks_` only watches it. Start runs the first part at once through
 * Resume; later parts come from the frame loop's three calls, which share ResumeWhere and differ
 * only in their test. While a task's own code runs, Stop and StopAll just set `stopRequested`, and
 * Resume finishes the task once control is back.
 */
#include "engine/runtime/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

namespace engine {

namespace detail {

RoutineTask::RoutineTask(Behaviour* owner_, Routine routine, std::string name_)
    : owner(owner_), name(std::move(name_)), root(std::move(routine)) {}

RoutineTask::~RoutineTask() {
  Kill();
}

// Moving the root into a local empties it before any frame is destroyed, so a further Kill, such
// as the destructor's after Finish, has nothing left to free.
void RoutineTask::Kill() {
  finished = true;
  stopRequested = true;
  current = {};
  // Frame destructors may reach the engine again; the task is already marked ended.
  Routine frames = std::move(root);
}

}  // namespace detail

using detail::RoutineTask;
using detail::WaitKind;

RoutineScheduler& RoutineScheduler::Current() {
  return Engine::Get().routines();
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine, std::string name) {
  if (!routine.valid()) return {};
  SceneObject* object = owner.sceneObject();
  // On refusal the parameter still owns the coroutine, so its frame is destroyed without having
  // run.
  if (!owner.alive() || !object || !object->activeInHierarchy()) {
    Log::ErrorFormat(&owner, "Routine '{0}' could not be started: '{1}' is inactive or destroyed",
                     name, owner.name());
    return {};
  }
  auto task = std::make_shared<RoutineTask>(&owner, std::move(routine), std::move(name));
  task->current = task->root.handle_;
  // Must be set before the first resume: waits and nested routines reach the task through the
  // promise. The task also joins the owner's list first, so that a StopAll from the first part
  // finds it.
  task->root.handle_.promise().task = task.get();
  owner.routines_.push_back(task);
  tasks_.push_back(task);
  Resume(task);
  // A routine that ended within its first part has already been finished, so this handle reports
  // done.
  return RoutineHandle(task);
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineTask>& task) {
  if (!task || task->finished) return;
  if (task->running) {
    task->stopRequested = true;
    return;
  }
  Finish(task);
}

void RoutineScheduler::StopAll(Behaviour& owner) {
  // Taking the list first keeps the loop steady if a destroyed frame reaches the owner's routines
  // again.
  std::vector<std::shared_ptr<RoutineTask>> tasks = std::move(owner.routines_);
  owner.routines_.clear();
  for (const auto& task : tasks) {
    if (task->running) {
      task->stopRequested = true;
    } else {
      task->Kill();
    }
  }
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineTask>& task) {
  if (task->finished || task->stopRequested || task->running || !task->current) return;
  const std::shared_ptr<RoutineTask> keep = task;  // a stop from inside must not free it
  task->running = true;
  // Cleared before resuming, because the code about to run stores its next wait here.
  task->wait = {};
  try {
    task->current.resume();
  } catch (...) {
    Log::Exception(std::current_exception(), task->owner.get());
    task->faulted = true;
  }
  task->running = false;
  if (task->finished || task->stopRequested || task->faulted) Finish(task);
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineTask>& task) {
  // Leaving the owner's list may drop the last other reference; this copy holds the task until
  // Kill is over.
  const std::shared_ptr<RoutineTask> keep = task;
  if (Behaviour* owner = task->owner.get()) {
    std::erase(owner->routines_, task);
  }
  task->Kill();
}

template <class Ready>
void RoutineScheduler::ResumeWhere(Ready&& ready) {
  std::erase_if(tasks_, [](const std::weak_ptr<RoutineTask>& t) { return t.expired(); });
  // Resumed routines may start others, which adds to `tasks_`, or stop others. The copy keeps the
  // walk valid, leaves new tasks out of it, and is why each task's flags are tested again on its
  // turn.
  std::vector<std::shared_ptr<RoutineTask>> snapshot;
  snapshot.reserve(tasks_.size());
  for (const auto& weak : tasks_) {
    if (auto task = weak.lock()) snapshot.push_back(std::move(task));
  }
  for (const auto& task : snapshot) {
    if (task->finished || task->stopRequested || task->running) continue;
    if (!task->owner) {
      Stop(task);
      continue;
    }
    bool go = false;
    bool failed = false;
    Lifecycle::Safely(task->owner.get(), [&] {
      // Still true afterwards only if `ready` threw, which is how an exception caught by Safely is
      // noticed here.
      failed = true;
      go = ready(*task);
      failed = false;
    });
    if (failed) {
      Stop(task);  // a condition that throws ends its routine
    } else if (go) {
      Resume(task);
    }
  }
}

void RoutineScheduler::ResumeFrameWaits() {
  const int64_t frame = Time::frameCount();
  const double now = Time::timeAsDouble();
  const double realNow = Time::realtimeSinceStartupAsDouble();
  constexpr double kTolerance = 1e-6;
  ResumeWhere([&](RoutineTask& task) {
    const detail::WaitSpec& w = task.wait;
    // A wait begun in frame 7 is first tested in frame 8. Without this, a NextFrame begun during
    // Update would end in the same frame.
    if (task.waitFrame >= frame) return false;
    switch (w.kind) {
      case WaitKind::NextFrame:
        return true;
      case WaitKind::Seconds:
        // The tolerance stops summed frame times that land just under the deadline from costing an
        // extra frame.
        return now + kTolerance >= w.until;
      case WaitKind::SecondsRealtime:
        return realNow + kTolerance >= w.until;
      case WaitKind::Until:
        // An empty predicate ends the wait, here and for While, rather than suspending the routine
        // for good.
        return !w.predicate || w.predicate();
      case WaitKind::While:
        return !w.predicate || !w.predicate();
      case WaitKind::Routine: {
        auto awaited = w.awaited.lock();
        return !awaited || awaited->finished || awaited->stopRequested;
      }
      default:
        return false;
    }
  });
}

void RoutineScheduler::ResumeEndOfFrame() {
  // With no frame test, a wait begun earlier in this frame ends in it. One begun by a routine
  // resumed here waits for the next call, as each task is visited once.
  ResumeWhere([](RoutineTask& task) { return task.wait.kind == WaitKind::EndOfFrame; });
}

void RoutineScheduler::ResumeFixedStep() {
  ResumeWhere([](RoutineTask& task) { return task.wait.kind == WaitKind::FixedStep; });
}

}  // namespace engine
