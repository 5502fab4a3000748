#pragma once

#include <cstdint>

namespace engine::detail {

// The count of changes that can alter what the screen shows: poses and hierarchy that
// really changed, activation, enabling, UI graphics, canvas-group alpha, material values
// and the screen size. A window compares it between frames to skip redrawing a still
// picture; writes of the value already held do not count.
uint64_t& PictureEpochCounter();
inline void PictureChanged() {
  ++PictureEpochCounter();
}

}  // namespace engine::detail
