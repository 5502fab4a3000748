#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class BoxCollider;
class MeshCollider;
class Transform;
}  // namespace engine

namespace Quorvanta::Tools {

// Shows its object's collider: a mesh collider's renderer turns red at start; a box
// collider is drawn as a green wire box every frame.
class ColliderDebugger : public engine::Behaviour {
 public:
  QV_CLONEABLE(ColliderDebugger)

  // One wire box drawn for one frame.
  struct WireBox {
    engine::Vector3 center;
    engine::Vector3 size;
    engine::Quaternion rotation;
    engine::Color color;
  };

  engine::Ref<engine::Transform> myTran;
  engine::Ref<engine::BoxCollider> myColl;
  engine::Ref<engine::MeshCollider> myMesh;

  void Start() override;
  void Update() override;

  // The boxes drawn in this world, in drawing order (the headless debug view).
  static std::vector<WireBox>& drawnBoxes();
};

}  // namespace Quorvanta::Tools
