#pragma once

#include <cstdint>
#include <memory>

#include "engine/runtime/Clock.h"

namespace engine {

namespace detail {
struct TimeState {
  std::unique_ptr<Clock> clock = std::make_unique<VirtualClock>();
  double lastClockNow = 0.0;
  double time = 0.0;
  double deltaTime = 0.0;
  double unscaledTime = 0.0;
  double unscaledDeltaTime = 0.0;
  double fixedTime = 0.0;
  double fixedDeltaTime = 0.02;
  double timeScale = 1.0;
  double maximumDeltaTime = 1.0 / 3.0;
  double smoothDeltaTime = 0.0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};
}  // namespace detail

// The frame clock. Inside a fixed step, `time` and `deltaTime` read the fixed-step
// values, as FixedUpdate expects.
class Time {
 public:
  static constexpr double kFrameTime = 1.0 / 60.0;
  static constexpr double kVrFrameTime = 1.0 / 72.0;

  // Scaled seconds since the first frame, at the start of this frame.
  static float time();
  static double timeAsDouble();
  static float deltaTime();
  static float unscaledTime();
  static double unscaledTimeAsDouble();
  static float unscaledDeltaTime();
  static float smoothDeltaTime();
  static float fixedTime();
  static float fixedDeltaTime();
  static void fixedDeltaTime(float seconds);
  static float timeScale();
  static void timeScale(float scale);
  // The largest scaled frame time one frame may take.
  static float maximumDeltaTime();
  static void maximumDeltaTime(float seconds);
  // Frames begun so far; 1 during the first frame.
  static int32_t frameCount();
  // Seconds on the clock since start: the virtual clock's time, or the wall clock's.
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  static bool inFixedTimeStep();

  static Clock& clock();
  static void SetClock(std::unique_ptr<Clock> clock);
  // The deterministic clock (the default), `frameTime` seconds per frame.
  static void UseVirtualClock(double frameTime = kFrameTime);
  static void UseRealClock();

  // Frame-loop steps (Player).
  static void BeginFrame();
  // Starts the next fixed step when the accumulated time asks for one.
  static bool BeginFixedStep();
  static void EndFixedStep();
};

// Measures elapsed time on the engine clock (so deterministic on the virtual clock).
class Stopwatch {
 public:
  static Stopwatch StartNew();
  void Start();
  void Stop();
  void Reset();
  void Restart();
  bool isRunning() const { return running_; }
  double elapsedSeconds() const;
  int64_t ElapsedMilliseconds() const;

 private:
  bool running_ = false;
  double startedAt_ = 0.0;
  double accumulated_ = 0.0;
};

}  // namespace engine
