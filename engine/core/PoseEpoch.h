#pragma once

#include <cstdint>

namespace engine::detail {

// The count of pose and hierarchy changes of every transform (Transform moves it): while
// it reads the same, no world pose has changed, so values derived from poses stay valid.
uint64_t& PoseEpochCounter();

}  // namespace engine::detail
