/*
 * Each counter is a function-local static, created on first use and returned by reference so
 * callers can advance it.
 */
#include "engine/core/PictureEpoch.h"

#include "engine/core/AmbientPicture.h"

namespace engine::detail {

uint64_t& PictureEpochCounter() {
  static uint64_t epoch = 1;
  return epoch;
}

uint64_t& AmbientPictureEpochCounter() {
  static uint64_t epoch = 0;
  return epoch;
}

}  // namespace engine::detail
