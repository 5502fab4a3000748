// {"zoom_zone": "<portal object name>", "hold": seconds}: in VR, the learner reaches into
// the zoom zone of that portal with the right hand, holds it there for that long (0: the
// hand stays where it is) and takes it back, through the controller's tracked pose. The
// step then lets the zone's scaling run its course and gives the zone's state, the rig's
// scale and its position ("open, rig scale 0.50 at (x, y, z)"); with "expect" it fails
// when the result differs.
#include <cstdio>
#include <string>

#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "app/LearnerVrPose.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Find.h"
#include "navigation/VrController.h"
#include "navigation/vr/ScaleTeleport.h"
#include "navigation/vr/VrPortal.h"
#include "navigation/vr/VrRigSetup.h"

namespace Quorvanta::App {

namespace {

// A zone scales the rig over 2 s after a delay of 0.5 s; a little more lets it land.
constexpr double kScalingTime = 2.7;

VR::ScaleTeleport* ZoneOf(const std::string& name) {
  for (VR::VrPortal* portal : engine::FindObjectsOfType<VR::VrPortal>())
    if (portal->sceneObject()->name() == name) return portal->connectedScaleTeleport.get();
  return nullptr;
}

std::string Describe(const VR::ScaleTeleport& zone) {
  const VrRigSetup* rig = VrRigSetup::Instance();
  if (rig == nullptr) return "no VR rig";
  const float scale = rig->transform()->localScale().x;
  const engine::Vector3 at = rig->transform()->position();
  char text[96];
  std::snprintf(text, sizeof text, "%s, rig scale %.2f at (%.1f, %.1f, %.1f)",
                zone.open ? "open" : "closed", scale, at.x, at.y, at.z);
  return text;
}

LearnerOutcome ZoomZone(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                        LearnerContext& context) {
  if (!argument.is_string()) return {false, "the step names no portal"};
  if (!context.vr) return {false, "no zoom zones outside VR"};
  VR::ScaleTeleport* zone = ZoneOf(argument.get<std::string>());
  if (zone == nullptr) return {false, "no portal of this name with a zoom zone"};
  VrRigSetup* rig = VrRigSetup::Instance();
  VR::VrController* hand = rig != nullptr ? rig->rightController.get() : nullptr;
  if (hand == nullptr || hand->MyPivot() == nullptr) return {false, "no right controller"};
  const double hold = step.value("hold", 0.0);
  if (hold > 0.0) {
    const engine::Vector3 rest = hand->MyPivot()->position();
    LearnerVrPose::Place(*hand, engine::XRHand::Right, zone->transform()->position());
    context.Seconds(hold);
    LearnerVrPose::Place(*hand, engine::XRHand::Right, rest);
    context.Frames(2);
  }
  context.Seconds(kScalingTime);
  return LearnerUi::Checked(step, Describe(*zone));
}

const LearnerSteps::Registrar registered("zoom_zone", {false, &ZoomZone, {}});

}  // namespace

}  // namespace Quorvanta::App
