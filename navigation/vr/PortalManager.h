#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Quorvanta::VR {

class VrPortal;

// Builds the portals of the loaded scenes at its start, as zoom zones or as legacy
// windows with a proxy of the rig; it sits on the VR rig's object.
class PortalManager : public engine::Behaviour {
 public:
  QV_CLONEABLE(PortalManager)

  // A scene object with a VrRigProxy and a camera among its children.
  engine::Ref<engine::SceneObject> proxyTemplate;

  void OnJsonLoad();
  // The headset fades out, or back in, around a zoom.
  void SetupScale();
  void DismissScale();

  void BuildZoomPortal(VrPortal& portal);
  void BuildLegacyPortal(VrPortal& portal);

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;
};

}  // namespace Quorvanta::VR
