#pragma once

#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// A seedable pseudo-random source (xoshiro128**): the same seed gives the same sequence on
// every platform, so that tests and bot runs repeat. `Default()` is the process-wide
// instance the engine's static calls use; it starts from a fixed seed (runs are
// deterministic unless something reseeds it). Not thread-safe: use it from the main thread,
// or give a worker its own instance.
class Random {
 public:
  explicit Random(uint32_t seed);
  // Seeded from the next value of Default(): deterministic once Default() is.
  Random();

  static Random& Default();

  void InitState(uint32_t seed);

  // Uniform integer in [min, max): max is excluded. Returns min when min == max; when
  // min > max the result lies in (max, min].
  int32_t Range(int32_t min, int32_t max);
  // Uniform float between min and max, both included.
  float Range(float min, float max);
  // Uniform float in [0, 1], both ends included.
  float value();
  // A point inside (or on) the unit sphere / circle, and a point on the unit sphere.
  Vector3 insideUnitSphere();
  Vector3 onUnitSphere();
  Vector2 insideUnitCircle();

  // The raw 32-bit output.
  uint32_t NextUInt();

 private:
  uint32_t s_[4];
};

}  // namespace engine
