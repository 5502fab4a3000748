#pragma once

#include <cstdint>
#include <vector>

#include "core/EventInstance.h"
#include "engine/core/Behaviour.h"

namespace Quorvanta::InteractionSystem {

enum class TriggerLoopType : int32_t { once = 0, forward = 1, reverse = 2, pingpong = 3 };

// A timed loop of events: each pass runs the events at their times from the start of
// the pass; the loop type says how passes follow one another.
class TriggerLoop : public engine::Behaviour {
 public:
  QV_CLONEABLE(TriggerLoop)

  bool playOnStart = false;
  // Seconds; raised to the last event's time when shorter.
  float LoopLength = 1.0f;
  TriggerLoopType loopType = TriggerLoopType::forward;
  std::vector<EventInstance> EventLoop;
  bool pongForward = true;
  int32_t currentIndex = 0;

  // Schedules the event at currentIndex after the first delay (a step already scheduled
  // is cancelled). A loop without events, or a ping-pong loop of one event, cannot play:
  // logged once, nothing is scheduled.
  void playLoop();
  // Cancels the scheduled step; currentIndex stays.
  void stopLoop();
  // Sorts the events by time and puts currentIndex at the start.
  void Initialize();

 protected:
  void Start() override;

 private:
  void Step();
  float TimeAt(int32_t index) const;
  bool refusalLogged_ = false;
};

}  // namespace Quorvanta::InteractionSystem
