#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class BoxCollider;
class RectTransform;
}  // namespace engine

namespace Quorvanta::VR {

// Keeps a canvas's box collider at the canvas's proper size, so that pointers hit it.
class VrCanvas : public engine::Behaviour {
 public:
  QV_CLONEABLE(VrCanvas)

  engine::Ref<engine::RectTransform> rect;
  engine::Ref<engine::BoxCollider> boxCollider;

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Awake() override;
  void LateUpdate() override;
};

}  // namespace Quorvanta::VR
