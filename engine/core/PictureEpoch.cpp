#include "engine/core/PictureEpoch.h"

namespace engine::detail {

uint64_t& PictureEpochCounter() {
  static uint64_t epoch = 1;
  return epoch;
}

}  // namespace engine::detail
