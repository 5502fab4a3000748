/*
 * Derives the engine's times from one Clock and one TimeState held by the Engine. BeginFrame ticks
 * the clock and turns the reading into unscaled, scaled and smoothed times. A caller then repeats
 * BeginFixedStep until it returns false, closing each step with EndFixedStep so that `time` and
 * `deltaTime` read frame values again. Fixed time follows scaled time in whole steps. Stopwatch
 * reads the clock itself, so time scale and the frame cap do not affect it.
 */
#include "engine/runtime/Time.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Engine.h"

namespace engine {

namespace {
detail::TimeState& S() {
  return Engine::Get().time();
}
}  // namespace

float Time::time() {
  return static_cast<float>(timeAsDouble());
}
double Time::timeAsDouble() {
  return S().inFixedStep ? S().fixedTime : S().time;
}
float Time::deltaTime() {
  return static_cast<float>(S().inFixedStep ? S().fixedDeltaTime : S().deltaTime);
}
float Time::unscaledTime() {
  return static_cast<float>(S().unscaledTime);
}
double Time::unscaledTimeAsDouble() {
  return S().unscaledTime;
}
float Time::unscaledDeltaTime() {
  return static_cast<float>(S().unscaledDeltaTime);
}
float Time::smoothDeltaTime() {
  return static_cast<float>(S().smoothDeltaTime);
}
float Time::fixedTime() {
  return static_cast<float>(S().fixedTime);
}
float Time::fixedDeltaTime() {
  return static_cast<float>(S().fixedDeltaTime);
}
void Time::fixedDeltaTime(float seconds) {
  // A step of zero or less would never end the fixed-step loop.
  S().fixedDeltaTime = std::max(seconds, 0.0001f);
}
float Time::timeScale() {
  return static_cast<float>(S().timeScale);
}
// A negative scale becomes 0: scaled time can stand still but not run backwards, while unscaled
// time goes on.
void Time::timeScale(float scale) {
  S().timeScale = std::max(scale, 0.0f);
}
float Time::maximumDeltaTime() {
  return static_cast<float>(S().maximumDeltaTime);
}
// The floor keeps the cap above zero, which would otherwise freeze scaled time.
void Time::maximumDeltaTime(float seconds) {
  S().maximumDeltaTime = std::max(seconds, 0.0001f);
}
int32_t Time::frameCount() {
  return static_cast<int32_t>(S().frameCount);
}
float Time::realtimeSinceStartup() {
  return static_cast<float>(realtimeSinceStartupAsDouble());
}
double Time::realtimeSinceStartupAsDouble() {
  return S().clock->now();
}
bool Time::inFixedTimeStep() {
  return S().inFixedStep;
}

Clock& Time::clock() {
  return *S().clock;
}

void Time::SetClock(std::unique_ptr<Clock> clock) {
  if (!clock) return;
  S().clock = std::move(clock);
  // The next frame is measured from the new clock's own reading; otherwise the gap between the two
  // clocks would count as frame time.
  S().lastClockNow = S().clock->now();
}

void Time::UseVirtualClock(double frameTime) {
  SetClock(std::make_unique<VirtualClock>(frameTime > 0.0 ? frameTime : kFrameTime));
}

void Time::UseRealClock() {
  SetClock(std::make_unique<RealClock>());
}

void Time::BeginFrame() {
  detail::TimeState& s = S();
  s.clock->Tick();
  const double now = s.clock->now();
  // A clock that steps back gives a frame of zero length, not a negative one.
  const double unscaled = std::max(0.0, now - s.lastClockNow);
  s.lastClockNow = now;
  ++s.frameCount;
  s.unscaledDeltaTime = unscaled;
  s.unscaledTime += unscaled;
  // The cap applies after scaling: a 0.1 s frame at scale 5 gives 0.5, cut to 1/3 by the default
  // cap, while the unscaled delta stays 0.1.
  s.deltaTime = std::min(unscaled * s.timeScale, s.maximumDeltaTime);
  s.time += s.deltaTime;
  // The first frame seeds the average, and later ones move it a fifth of the way: from 0.02, a
  // delta of 0.07 gives 0.03.
  s.smoothDeltaTime =
      s.frameCount == 1 ? s.deltaTime : s.smoothDeltaTime + (s.deltaTime - s.smoothDeltaTime) * 0.2;
}

// With scaled time at 0.05, fixed time at 0 and steps of 0.02, two steps run, to 0.04; the third
// would reach 0.06 and is refused. The remaining 0.01 carries over to later frames.
bool Time::BeginFixedStep() {
  detail::TimeState& s = S();
  // A small tolerance, so that 1/60 s frames and 0.02 s steps meet exactly every 0.1 s.
  if (s.fixedTime + s.fixedDeltaTime > s.time + 1e-9) return false;
  s.fixedTime += s.fixedDeltaTime;
  s.inFixedStep = true;
  return true;
}

void Time::EndFixedStep() {
  S().inFixedStep = false;
}

Stopwatch Stopwatch::StartNew() {
  Stopwatch w;
  w.Start();
  return w;
}

void Stopwatch::Start() {
  // Starting a running watch must not move its start, or the time since then would be lost. After
  // Stop, a new Start adds to the accumulated time.
  if (running_) return;
  running_ = true;
  startedAt_ = Time::realtimeSinceStartupAsDouble();
}

void Stopwatch::Stop() {
  if (!running_) return;
  accumulated_ += Time::realtimeSinceStartupAsDouble() - startedAt_;
  running_ = false;
}

void Stopwatch::Reset() {
  running_ = false;
  accumulated_ = 0.0;
}

void Stopwatch::Restart() {
  // Reset comes first because Start ignores a watch that is already running.
  Reset();
  Start();
}

double Stopwatch::elapsedSeconds() const {
  return accumulated_ + (running_ ? Time::realtimeSinceStartupAsDouble() - startedAt_ : 0.0);
}

int64_t Stopwatch::ElapsedMilliseconds() const {
  // A hair of tolerance: summed frame times land a few ulps under whole milliseconds.
  return static_cast<int64_t>(std::floor(elapsedSeconds() * 1000.0 + 1e-6));
}

}  // namespace engine
