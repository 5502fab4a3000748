#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "navigation/vr/ScaleTeleport.h"

namespace Quorvanta::VR {

class VrRigProxy;

// Joins a place the learner stands at with a place elsewhere: as a zoom zone at the end
// point, or (legacy) as a window at the start point through which a proxy camera shows the
// far side. The portal manager builds it.
class VrPortal : public engine::Behaviour {
 public:
  QV_CLONEABLE(VrPortal)

  // The platform record keys of the guided tours for an open and a closed portal.
  static std::string& openPortalTour();
  static std::string& closedPortalTour();

  bool Open = false;
  bool ControlsShowing = false;
  engine::Ref<engine::Transform> StartPoint;
  engine::Ref<engine::Transform> EndPoint;
  bool useLegacyPortals = false;
  engine::Ref<ScaleTeleport> connectedScaleTeleport;
  ZoomFacing FacingType = ZoomFacing::zAxis;
  VR::OutlineShape OutlineShape = VR::OutlineShape::Square;
  float ScaleMultiplier = 1.0f;
  bool useHandTriggers = true;
  std::string AnimationStateName = "Animation Start";
  engine::Ref<engine::SceneObject> controls;
  // The state the controls' simple action was put into ("open" or "closed").
  std::string controlsState;
  bool AllowHeadsetCollision = false;
  bool startDisabled = false;
  float farClipPlane = 2.0f;
  float CullingDistance = 5.0f;
  bool controlsShowingOnStart = true;
  engine::Ref<VrRigProxy> myProxy;

  void Activate();
  void Deactivate();
  void ShowControls();
  void HideControls();
  // With a zoom zone: closes it (animated) when open, else opens it.
  void Trigger();
  // While the controls show: the tour for an open or for a closed portal.
  void TriggerInteractionHelper();

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;
};

}  // namespace Quorvanta::VR
