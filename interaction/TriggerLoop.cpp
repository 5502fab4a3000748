/*
 * Events are sorted by time, then a chain of delayed calls runs them: playLoop schedules the first
 * Step, and each Step invokes the event at currentIndex, picks the next one by loop type and
 * schedules itself again. Events that share a time run within one Step. Initialize has to come
 * before playLoop, since the waits are differences between neighbouring times and rely on
 * ascending order and on LoopLength reaching the last event.
 */
#include "interaction/TriggerLoop.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Quorvanta::InteractionSystem {

void TriggerLoop::Start() {
  if (EventLoop.empty()) return;
  Initialize();
  if (playOnStart) playLoop();
}

void TriggerLoop::Initialize() {
  // A stable sort keeps the authored order of events with equal times, which is the order a
  // forward pass runs them in.
  std::stable_sort(EventLoop.begin(), EventLoop.end(),
                   [](const EventInstance& a, const EventInstance& b) {
                     return a.TimeToExcecute < b.TimeToExcecute;
                   });
  if (!EventLoop.empty() && LoopLength < EventLoop.back().TimeToExcecute)
    LoopLength = EventLoop.back().TimeToExcecute;
  // The size is made signed before the subtraction, so an empty reverse list gives -1 rather than
  // a huge unsigned value.
  currentIndex =
      loopType == TriggerLoopType::reverse ? static_cast<int32_t>(EventLoop.size()) - 1 : 0;
}

float TriggerLoop::TimeAt(int32_t index) const {
  return EventLoop[static_cast<size_t>(index)].TimeToExcecute;
}

void TriggerLoop::playLoop() {
  stopLoop();
  const auto n = static_cast<int32_t>(EventLoop.size());
  if (n == 0 || (loopType == TriggerLoopType::pingpong && n == 1)) {
    if (!refusalLogged_) {
      refusalLogged_ = true;
      engine::Log::Warning(
          "TriggerLoop on " + sceneObject()->name() +
          (n == 0 ? " has no events to play" : " cannot ping-pong a single event"));
    }
    return;
  }
  if (currentIndex < 0 || currentIndex >= n) currentIndex = 0;
  // Reverse measures time back from the end of the pass: with events at 1 and 3 and a length of 5,
  // the first delay is 5 - 3 = 2.
  const float delay = loopType == TriggerLoopType::reverse ? LoopLength - TimeAt(n - 1) : TimeAt(0);
  Invoke(engine::Bind(this, &TriggerLoop::Step), delay);
}

void TriggerLoop::stopLoop() {
  CancelInvoke(engine::Bind(this, &TriggerLoop::Step));
}

void TriggerLoop::Step() {
  const auto n = static_cast<int32_t>(EventLoop.size());
  // The list may have been changed by the events themselves.
  for (int32_t guard = 0; guard <= n && n > 0; ++guard) {
    if (currentIndex < 0 || currentIndex >= n) currentIndex = 0;
    const int32_t current = currentIndex;
    const float t = TimeAt(current);
    EventLoop[static_cast<size_t>(current)].myEvent.Invoke();
    // The invoked event may have added or removed entries, so the old index and n can no longer be
    // used to read times.
    if (static_cast<int32_t>(EventLoop.size()) != n) return;

    int32_t next = current;
    float wait = 0.0f;
    // A wrap, or a bounce that runs an end event again, always waits.
    bool schedule = false;
    switch (loopType) {
      case TriggerLoopType::once:
        next = current + 1;
        if (next == n) {
          currentIndex = 0;
          return;
        }
        wait = TimeAt(next) - TimeAt(current);
        break;
      case TriggerLoopType::forward:
        next = current + 1;
        if (next == n) {
          next = 0;
          // The rest of this pass plus the lead-in of the next: a single event at 2 in a length of
          // 5 waits 5 - 2 + 2 = 5.
          wait = LoopLength - TimeAt(n - 1) + TimeAt(0);
          schedule = true;
        } else {
          wait = TimeAt(next) - TimeAt(current);
        }
        break;
      case TriggerLoopType::reverse:
        if (current == 0) {
          next = n - 1;
          wait = LoopLength - TimeAt(n - 1) + TimeAt(0);
          schedule = true;
        } else {
          next = current - 1;
          wait = TimeAt(current) - TimeAt(next);
        }
        break;
      case TriggerLoopType::pingpong:
        if (n < 2) return;
        if (pongForward) {
          next = current + 1;
          if (next == n) {
            pongForward = false;
            if (TimeAt(n - 1) == LoopLength) {
              next = n - 2;
              wait = TimeAt(n - 1) - TimeAt(n - 2);
            } else {
              next = n - 1;
              // Out to the end of the pass and back: a last event at 3 in a length of 5 runs again
              // after 4 seconds.
              wait = 2.0f * (LoopLength - TimeAt(n - 1));
              schedule = true;
            }
          } else {
            wait = TimeAt(next) - TimeAt(current);
          }
        } else if (current == 0) {
          pongForward = true;
          if (TimeAt(0) == 0.0f) {
            next = 1;
            wait = TimeAt(1);
          } else {
            next = 0;
            wait = 2.0f * TimeAt(0);
            schedule = true;
          }
        } else {
          next = current - 1;
          wait = TimeAt(current) - TimeAt(next);
        }
        break;
    }
    currentIndex = next;
    // Without the schedule flag, a one-event forward loop would match its own time here and run
    // again at once.
    if (!schedule && TimeAt(next) == t) continue;
    Invoke(engine::Bind(this, &TriggerLoop::Step), wait);
    return;
  }
}

}  // namespace Quorvanta::InteractionSystem
