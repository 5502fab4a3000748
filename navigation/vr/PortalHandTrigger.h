#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "ui/shell/IPortalHandTrigger.h"

namespace engine {
class Collider;
class SphereCollider;
}  // namespace engine

namespace Quorvanta::VR {

class PortalTrigger;
class VrController;

// The sphere at a controller's hand that lets it reach through a legacy portal's entrance:
// the controller is drawn at the far side while attached. Attaching and detaching are at
// least AttachTimeout apart.
class PortalHandTrigger : public engine::Behaviour, public UI::IPortalHandTrigger {
 public:
  QV_CLONEABLE(PortalHandTrigger)

  float AttachTimeout = 2.0f;
  engine::Ref<VrController> controller;
  engine::Ref<engine::SphereCollider> sphere;
  std::vector<engine::Ref<engine::Collider>> hits;
  std::vector<engine::Ref<engine::Collider>> lastHits;
  engine::Ref<PortalTrigger> inside;
  float timeSinceAttachChange = -10.0f;

  bool handInPortal() const { return inside.get() != nullptr; }
  bool isInPortal() const override { return handInPortal(); }

  // Disables the trigger unless the scene's first portal is a legacy one.
  void OnJsonLoad();
  void Attach(PortalTrigger* trigger);
  void Detach(PortalTrigger* trigger);

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  void Overlap();

  // Set while attached: a proxy or trigger that goes takes the hand back to the rig.
  bool attached_ = false;
};

}  // namespace Quorvanta::VR
