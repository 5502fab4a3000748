#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Delegate.h"
#include "engine/core/Signal.h"

namespace engine {

// Where other modules hook into the frame.
enum class PlayerStage {
  Delivery,      // start of the frame: finished transfers and other completions
  FixedStep,     // each fixed step, after FixedUpdate: physics and trigger callbacks
  Tweens,        // after delayed calls
  CanvasUpdate,  // after LateUpdate: layout rebuilds of the UI canvas
  Render,        // after the canvas update: rendering where a capture was asked
};

// The frame loop. One Frame():
//  1. advance the clock;
//  2. delivery: Delivery services, then the main-thread queue (worker results);
//  3. as many fixed steps as the accumulated time asks, each: FixedUpdate, FixedStep
//     services, routines waiting for the fixed step;
//  4. Start for behaviours not started yet;
//  5. Update;
//  6. routines waiting for a frame, seconds, a condition or another routine;
//  7. delayed calls, then Tweens services;
//  8. LateUpdate, then CanvasUpdate services;
//  9. Render services;
// 10. routines waiting for the end of the frame;
// 11. destruction of objects destroyed this frame (and delayed destructions now due);
// 12. completion of scene loads and unloads;
// 13. when a quit was asked this frame: OnApplicationQuit and Application::quitting.
// Worker results and other queued calls share the main-thread queue, in posting order.
// Behaviours run in the order they were enabled; one that throws is logged and the
// frame goes on.
class Player {
 public:
  // Refused (logged) when called from inside a frame.
  static void Frame();
  // True while a frame runs.
  static bool inFrame();
  // Runs `frames` frames, fewer when the application quits; returns the count run.
  static int32_t Run(int32_t frames);
  // Runs frames until `predicate` holds (tested before the first frame and after each),
  // at most `frameLimit` frames; false when the limit passed or the application quit
  // first.
  static bool RunUntil(const std::function<bool()>& predicate, int32_t frameLimit);

  // Hooks `service` into a stage, in registration order, for as long as the connection
  // lives. Services survive Engine::Reset.
  [[nodiscard]] static Connection AddService(PlayerStage stage, Delegate<> service);
};

}  // namespace engine
