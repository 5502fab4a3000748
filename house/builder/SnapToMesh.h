#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace Quorvanta::House {

// A host tool: drops each listed transform onto the nearest face of another object's mesh.
class SnapToMesh : public engine::Behaviour {
 public:
  QV_CLONEABLE(SnapToMesh)

  engine::Ref<engine::SceneObject> snapTo;
  std::vector<engine::Ref<engine::Transform>> toSnap;
  float offset = 0.0f;

  // Each transform is moved onto the plane through the three mesh vertices nearest to it
  // (vertices placed by the mesh object's position only), `offset` short of the plane
  // along the cast; one whose cast misses, or a mesh of fewer than three vertices, stays.
  void Snap();
};

}  // namespace Quorvanta::House
