#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "interaction/ActionObject.h"

namespace Quorvanta {
class MouseFollowRotation;
}

namespace Quorvanta::InteractionSystem {

// A step in which an object turns to follow the pointer and, on the second interaction, is
// replaced by a finished wire. Every enabled wiring step listens to the one app event
// "Wiring", so the second interaction on any of them finishes them all.
class WiringAction : public ActionObject {
 public:
  QV_CLONEABLE(WiringAction)

  WiringAction() = default;
  WiringAction(const WiringAction& other);

  engine::Ref<engine::Collider> planeCollider;
  engine::Ref<MouseFollowRotation> follow;
  bool inBounds = false;
  engine::Ref<engine::SceneObject> WireObject;

  using ActionObject::Interact;
  void Interact() override;
  void OnFinish() override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Delegate<> action_;
  bool listening_ = false;
};

}  // namespace Quorvanta::InteractionSystem
