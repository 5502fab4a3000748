/*
 * Holds one process-wide counter, starting at 1, which callers change by reference.
 */
#include "engine/core/ActivityEpoch.h"

namespace engine::detail {

uint64_t& ActivityEpochCounter() {
  static uint64_t epoch = 1;
  return epoch;
}

}  // namespace engine::detail
