#pragma once

#include <chrono>

namespace engine {

// Where the frame loop and stopwatches read time from, in seconds since start.
class Clock {
 public:
  virtual ~Clock() = default;
  // Called once at the start of every frame.
  virtual void Tick() = 0;
  virtual double now() const = 0;
};

// Deterministic: every frame advances a fixed frame time; nothing else moves it unless a
// test does (`Advance`, time passing inside a frame).
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(double frameTime = 1.0 / 60.0) : frameTime_(frameTime) {}
  void Tick() override { now_ += frameTime_; }
  double now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }
  double frameTime() const { return frameTime_; }

 private:
  double frameTime_;
  double now_ = 0.0;
};

// The wall clock (steady), for interactive runs.
class RealClock final : public Clock {
 public:
  RealClock() : start_(std::chrono::steady_clock::now()) {}
  void Tick() override {}
  double now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace engine
