#pragma once

#include <cstdint>

namespace engine::detail {

// The count of changes to what a whole-scene search meets and in which order: components
// attached or removed, objects linked under a parent, unlinked or moved among their
// siblings, roots added, removed or moved, scenes added or removed. Together with
// ActivityEpochCounter (activation, destruction, layers), a search's answer stays valid
// while both read the same.
uint64_t& HierarchyEpochCounter();

}  // namespace engine::detail
