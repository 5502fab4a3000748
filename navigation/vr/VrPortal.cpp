/*
 * Opens and closes a portal by switching its end objects on and off, and starts the guided tour
 * that fits its state. Activate and Deactivate write Open; with useLegacyPortals they also switch
 * the start point and the proxy, otherwise just the end point. TriggerInteractionHelper reads Open
 * and ControlsShowing, so both must be up to date before it is called. Trigger works on the
 * connected zoom zone instead and does not itself touch Open.
 */
#include "navigation/vr/VrPortal.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/PerWorld.h"
#include "navigation/vr/VrRigProxy.h"
#include "ui/TourService.h"

namespace Quorvanta::VR {

namespace {
struct TourKeys {
  std::string open = "vr-portal-open";
  std::string closed = "vr-portal-closed";
};
engine::PerWorld<TourKeys> tours;

void ShowEnd(engine::Transform* end, bool show) {
  if (end != nullptr) end->sceneObject()->SetActive(show);
}
}  // namespace

QV_REGISTER_TYPES(VrPortal) {
  engine::RegisterEnum<ZoomFacing>("Quorvanta.VR.ZoomFacing", kSystemModule, registry)
      .Value("zAxis", ZoomFacing::zAxis)
      .Value("facingCameraAlways", ZoomFacing::facingCameraAlways)
      .Value("facingCameraInitially", ZoomFacing::facingCameraInitially);
  engine::RegisterEnum<OutlineShape>("Quorvanta.VR.OutlineShape", kSystemModule, registry)
      .Value("Square", OutlineShape::Square)
      .Value("Circle", OutlineShape::Circle);
  // Fields and methods are bound by these strings, so renaming one breaks whatever refers to it by
  // name. Runtime state such as Open, ControlsShowing and myProxy is left out.
  engine::RegisterClass<VrPortal>("Quorvanta.VR.VrPortal", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("StartPoint", &VrPortal::StartPoint)
      .Field("EndPoint", &VrPortal::EndPoint)
      .Field("useLegacyPortals", &VrPortal::useLegacyPortals)
      .Field("FacingType", &VrPortal::FacingType)
      .Field("OutlineShape", &VrPortal::OutlineShape)
      .Field("ScaleMultiplier", &VrPortal::ScaleMultiplier)
      .Field("useHandTriggers", &VrPortal::useHandTriggers)
      .Field("AnimationStateName", &VrPortal::AnimationStateName)
      .Field("controls", &VrPortal::controls)
      .Field("AllowHeadsetCollision", &VrPortal::AllowHeadsetCollision)
      .Field("startDisabled", &VrPortal::startDisabled)
      .Field("farClipPlane", &VrPortal::farClipPlane)
      .Field("CullingDistance", &VrPortal::CullingDistance)
      .Field("controlsShowingOnStart", &VrPortal::controlsShowingOnStart)
      // The portal's controls and other scene bindings call these.
      .Method("Activate", &VrPortal::Activate)
      .Method("Deactivate", &VrPortal::Deactivate)
      .Method("ShowControls", &VrPortal::ShowControls)
      .Method("HideControls", &VrPortal::HideControls)
      .Method("Trigger", &VrPortal::Trigger)
      .Method("TriggerInteractionHelper", &VrPortal::TriggerInteractionHelper);
}

// Returns a reference, so assigning to the result changes the key that later tours in this world
// start with.
std::string& VrPortal::openPortalTour() {
  return tours->open;
}
std::string& VrPortal::closedPortalTour() {
  return tours->closed;
}

void VrPortal::Start() {
  // Either end may be unset, and an end need not have a "unitCube" child; both cases are skipped.
  for (engine::Transform* end : {StartPoint.get(), EndPoint.get()}) {
    if (end == nullptr) continue;
    if (engine::Transform* cube = end->Find("unitCube")) cube->sceneObject()->SetActive(false);
  }
  if (useLegacyPortals && !engine::Application::isVR() && controls) controls->SetActive(false);
}

void VrPortal::Activate() {
  if (useLegacyPortals) {
    ShowEnd(StartPoint.get(), true);
    ShowEnd(EndPoint.get(), true);
    // Open must change before the helper runs: set afterwards, an opening portal would start the
    // tour for a closed one.
    Open = true;
    TriggerInteractionHelper();
    // VrRigProxy::Start detaches the proxy from its parent, so switching the portal's ends does
    // not reach it and it needs its own call.
    if (myProxy) myProxy->sceneObject()->SetActive(true);
  } else {
    ShowEnd(EndPoint.get(), true);
    Open = true;
    TriggerInteractionHelper();
  }
}

void VrPortal::Deactivate() {
  if (useLegacyPortals) {
    ShowEnd(StartPoint.get(), false);
    ShowEnd(EndPoint.get(), false);
    Open = false;
    TriggerInteractionHelper();
    if (myProxy) myProxy->sceneObject()->SetActive(false);
  } else {
    ShowEnd(EndPoint.get(), false);
    Open = false;
  }
}

void VrPortal::ShowControls() {
  if (!useLegacyPortals || !controls) return;
  controls->SetActive(true);
  // Set before the helper, which returns at once while ControlsShowing is false.
  ControlsShowing = true;
  TriggerInteractionHelper();
}

void VrPortal::HideControls() {
  if (!useLegacyPortals || !controls) return;
  controls->SetActive(false);
  ControlsShowing = false;
}

void VrPortal::Trigger() {
  ScaleTeleport* zone = connectedScaleTeleport.get();
  if (zone == nullptr) return;
  // The zone's own flag decides, not the portal's Open.
  if (zone->open) {
    zone->CloseTeleportZoom(true);
  } else {
    zone->OpenTeleportZoom();
  }
}

void VrPortal::TriggerInteractionHelper() {
  if (!ControlsShowing) return;
  TourService::StartTour(Open ? openPortalTour() : closedPortalTour());
}

// Covers each Ref field of the portal; a new one needs its own line here.
void VrPortal::RemapRefs(const engine::RefRemap& remap) {
  remap(StartPoint);
  remap(EndPoint);
  remap(connectedScaleTeleport);
  remap(controls);
  remap(myProxy);
}

}  // namespace Quorvanta::VR
