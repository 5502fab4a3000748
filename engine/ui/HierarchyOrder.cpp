/*
 * Orders objects by comparing integer paths from the scene down to the object. A parent's path is
 * a prefix of its child's, which is why the lexicographical comparison puts the parent first.
 */
#include "engine/ui/HierarchyOrder.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Scene.h"

namespace engine::HierarchyOrder {

std::vector<int32_t> PathOf(const Transform* transform) {
  std::vector<int32_t> path;
  if (!transform) return path;
  for (const Transform* t = transform; t; t = t->parent())
    path.push_back(t->GetSiblingIndex());
  const SceneObject* root = transform->root()->sceneObject();
  // Indices are gathered leaf to root, so the scene goes last before reversing: 2, 1, then handle
  // 4 becomes {4, 1, 2}.
  path.push_back(root ? root->scene().handle() : 0);
  std::reverse(path.begin(), path.end());
  return path;
}

bool Before(const Transform* a, const Transform* b) {
  const std::vector<int32_t> pa = PathOf(a);
  const std::vector<int32_t> pb = PathOf(b);
  return std::lexicographical_compare(pa.begin(), pa.end(), pb.begin(), pb.end());
}

}  // namespace engine::HierarchyOrder
