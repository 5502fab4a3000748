#pragma once

#include <cstddef>
#include <cstdint>

namespace Quorvanta::House {

// How large a house the reader and the builder accept. A house JSON past a limit is
// refused with a message naming the count; a builder step that would pass one is refused.
// The values belong to the current world and start at their defaults.
struct HouseLimits {
  // Segments of one arch's curve (each costs vertices on both faces of the wall).
  int32_t maxArchSegments = 256;
  std::size_t maxCorners = 100000;
  // Walls (surfaces).
  std::size_t maxWalls = 50000;
  std::size_t maxStairs = 1000;

  static HouseLimits& Current();
};

}  // namespace Quorvanta::House
