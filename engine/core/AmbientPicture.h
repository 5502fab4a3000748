#pragma once

#include <cstdint>

#include "engine/core/PictureEpoch.h"

namespace engine::detail {

// The count of changes that animate on their own while the learner does nothing (the
// pulse of a hover highlight). A window draws them, but at a rate it can afford while
// still, not every frame.
uint64_t& AmbientPictureEpochCounter();

// Runs `change` and counts what it alters on the screen as an ambient change instead of
// a change of the picture (PictureEpochCounter).
template <class F>
void AsAmbientChange(F&& change) {
  const uint64_t before = PictureEpochCounter();
  change();
  if (PictureEpochCounter() != before) {
    PictureEpochCounter() = before;
    ++AmbientPictureEpochCounter();
  }
}

}  // namespace engine::detail
