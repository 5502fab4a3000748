#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Transform;

// Hierarchy (pre-order) order of objects: scene, root index, then child indices. An
// ancestor comes before its descendants, an earlier sibling's subtree before a later one.
namespace HierarchyOrder {
std::vector<int32_t> PathOf(const Transform* transform);
// True when `a` comes before `b`.
bool Before(const Transform* a, const Transform* b);
}  // namespace HierarchyOrder

}  // namespace engine
