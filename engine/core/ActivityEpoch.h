#pragma once

#include <cstdint>

namespace engine::detail {

// The count of changes to which objects and components take part in the world: objects
// switched on or off in the hierarchy, destructions begun and layer changes. While it
// reads the same, an answer that depends only on that (which colliders a physics query
// may meet, beside their shapes) stays valid.
uint64_t& ActivityEpochCounter();

}  // namespace engine::detail
