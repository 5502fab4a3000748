#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Quorvanta::VR {

class VrController;

// A trigger volume at one end of a legacy portal. Controllers it lists go back under the
// rig when it is disabled or destroyed.
class PortalTrigger : public engine::Behaviour {
 public:
  QV_CLONEABLE(PortalTrigger)

  bool isEntrance = true;
  bool allowOthers = false;
  engine::Ref<engine::SceneObject> rigProxy;
  engine::Ref<PortalTrigger> otherTrigger;
  std::vector<engine::Ref<VrController>> handsInPortal;

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ReturnHands();
};

// Puts a controller back under the VR rig, keeping its local pose values.
void ReturnControllerToRig(VrController* controller);

}  // namespace Quorvanta::VR
