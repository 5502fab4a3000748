// {"teleport_arc": [x, y, z]}: in VR, the learner touches the right controller's trackpad,
// aims its teleport arc so that it comes down on that world point and clicks, as the
// headset's input does: the touch shows the arc, the arc is laid out from the controller for
// a few frames (a throw that lands there after 1 s, a point every 0.05 s up to 2 s), and the
// click teleports the rig there behind the headset fade. The result names what the arc came
// down on and where the rig stands afterwards ("landed on Yard, rig at (x, y, z)"); not ok
// outside VR, without a right controller's arc, and when an "expect" text differs.
#include <cstdio>
#include <string>

#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Find.h"
#include "navigation/VrRigSetup.h"
#include "navigation/vr/VrTeleportPointer.h"

namespace Quorvanta::App {

namespace {

constexpr float kFlightTime = 1.0f;
constexpr float kTimeStep = 0.05f;
constexpr float kMaxTime = 2.0f;
constexpr int kAimFrames = 5;
// The headset fade goes dark, moves the rig and clears in a little over a second.
constexpr double kFadeTime = 1.2;

VR::VrTeleportPointer* RightArc() {
  for (VR::VrTeleportPointer* arc : engine::FindObjectsOfType<VR::VrTeleportPointer>(true))
    if (arc->right) return arc;
  return nullptr;
}

bool Point(const LearnerSteps::Json& value, engine::Vector3& out) {
  if (!value.is_array() || value.size() != 3) return false;
  for (const auto& part : value)
    if (!part.is_number()) return false;
  out = engine::Vector3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
  return true;
}

LearnerOutcome TeleportArc(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                           LearnerContext& context) {
  if (!context.vr) return {false, "no teleport arc outside VR"};
  engine::Vector3 target;
  if (!Point(argument, target)) return {false, "the step names no world point [x, y, z]"};
  VR::VrTeleportPointer* arc = RightArc();
  if (arc == nullptr) return {false, "no teleport arc on a right controller"};
  arc->OnTrackpadTouch();
  std::string landed = "nothing";
  for (int i = 0; i < kAimFrames; ++i) {
    context.Frames(1);
    const engine::Vector3 start = arc->transform()->position();
    // The throw from the controller that comes down on the target after kFlightTime.
    const engine::Vector3 velocity =
        (target - start - engine::Physics::gravity() * (kFlightTime * kFlightTime / 2.0f)) /
        kFlightTime;
    arc->PlotTrajectory(start, velocity, kTimeStep, kMaxTime);
    const engine::Collider* met = arc->hit.collider();
    landed = met != nullptr ? met->sceneObject()->name() : "nothing";
  }
  arc->OnTrackpadClick();
  context.Seconds(kFadeTime);
  const VrRigSetup* rig = VrRigSetup::Instance();
  if (rig == nullptr) return {false, "no VR rig"};
  const engine::Vector3 at = rig->transform()->position();
  char text[128];
  std::snprintf(text, sizeof text, "landed on %s, rig at (%.1f, %.1f, %.1f)", landed.c_str(), at.x,
                at.y, at.z);
  return LearnerUi::Checked(step, std::string(text));
}

const LearnerSteps::Registrar registered("teleport_arc", {false, &TeleportArc, {}});

}  // namespace

}  // namespace Quorvanta::App
