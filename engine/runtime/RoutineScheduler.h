#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/runtime/Routine.h"

namespace engine {

class Behaviour;

namespace detail {

// One started routine with its nested routines: the owner holds it; the scheduler keeps
// a weak list in start order.
class RoutineTask {
 public:
  RoutineTask(Behaviour* owner, Routine routine, std::string name);
  ~RoutineTask();
  RoutineTask(const RoutineTask&) = delete;
  RoutineTask& operator=(const RoutineTask&) = delete;

  // Frees every frame (the root frame owns its nested routines).
  void Kill();

  Ref<Behaviour> owner;
  std::string name;
  Routine root;
  std::coroutine_handle<> current;  // the innermost running routine
  WaitSpec wait;
  int64_t waitFrame = 0;  // frame in which the wait started
  bool running = false;
  bool finished = false;
  bool faulted = false;
  bool stopRequested = false;
};

}  // namespace detail

// Starts, resumes and stops the step routines of one world.
class RoutineScheduler {
 public:
  static RoutineScheduler& Current();

  RoutineHandle Start(Behaviour& owner, Routine routine, std::string name);
  // Stops one routine: at once when suspended, when it next suspends when running.
  void Stop(const std::shared_ptr<detail::RoutineTask>& task);
  void StopAll(Behaviour& owner);

  // Routines waiting for a frame, seconds or a condition (after Update).
  void ResumeFrameWaits();
  // Routines waiting for the end of the frame.
  void ResumeEndOfFrame();
  // Routines waiting for the fixed step (after FixedUpdate).
  void ResumeFixedStep();

 private:
  template <class Ready>
  void ResumeWhere(Ready&& ready);
  void Resume(const std::shared_ptr<detail::RoutineTask>& task);
  void Finish(const std::shared_ptr<detail::RoutineTask>& task);

  std::vector<std::weak_ptr<detail::RoutineTask>> tasks_;
};

}  // namespace engine
