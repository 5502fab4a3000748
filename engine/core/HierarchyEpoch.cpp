/*
 * Returns a writable reference, so callers can advance the shared count in place.
 */
#include "engine/core/HierarchyEpoch.h"

namespace engine::detail {

uint64_t& HierarchyEpochCounter() {
  static uint64_t epoch = 1;
  return epoch;
}

}  // namespace engine::detail
