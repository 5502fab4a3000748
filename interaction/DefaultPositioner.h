#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Quorvanta::InteractionSystem {

// Remembers where its object sits (parent and local pose) and puts it back, at once or
// by tween.
class DefaultPositioner : public engine::Behaviour {
 public:
  QV_CLONEABLE(DefaultPositioner)

  engine::Ref<engine::Transform> defaultParent;
  engine::Vector3 defaultLocalPosition;
  engine::Quaternion defaultLocalRotation = engine::Quaternion::identity;
  engine::Vector3 defaultLocalScale = engine::Vector3::one;

  void SetAsDefault();
  // Back under the remembered parent with the remembered local pose, at once.
  void ResetTransform();
  // Back under the remembered parent at once; position, rotation and scale slide back over
  // `time` seconds (ease-out quintic).
  void ResetTransform(float time);
  // Back under the remembered parent, keeping the world pose.
  void ResetParent();
  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override { SetAsDefault(); }
};

}  // namespace Quorvanta::InteractionSystem
