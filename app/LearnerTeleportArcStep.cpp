// {"teleport_arc": [x, y, z]}: in VR, the learner rests the thumb on the right controller's
// pad, points the controller so that its teleport arc comes down on that world point and
// clicks the pad, through the XR input as a headset feeds it: the touch shows the arc, the
// arc follows the controller for a few frames, the click teleports the rig there behind the
// headset fade, and the thumb is lifted. The hand stays where it is; only its aim turns (the
// lower of the two throws that reach the point). The result names what the arc came down on
// and where the rig stands afterwards ("landed on Yard, rig at (x, y, z)"); not ok outside
// VR, without a right controller, for a point the arc cannot reach, and when an "expect"
// text differs.
#include <cmath>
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
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Find.h"
#include "navigation/VrController.h"
#include "navigation/VrRigSetup.h"
#include "navigation/vr/VrTeleportPointer.h"

namespace Quorvanta::App {

namespace {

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

// The direction of the lower throw at the arc's speed from `from` that comes down on `to`;
// false when no throw reaches it.
bool ThrowTowards(const engine::Vector3& from, const engine::Vector3& to,
                  engine::Vector3& direction) {
  const float g = -engine::Physics::gravity().y;
  const float v = VR::VrTeleportPointer::kThrowSpeed;
  engine::Vector3 across(to.x - from.x, 0.0f, to.z - from.z);
  const float d = across.magnitude();
  const float h = to.y - from.y;
  if (!(g > 0.0f) || d < 1e-3f) return false;
  const float disc = v * v * v * v - g * (g * d * d + 2.0f * h * v * v);
  if (disc < 0.0f) return false;
  const float angle = std::atan((v * v - std::sqrt(disc)) / (g * d));
  direction = across / d * std::cos(angle) + engine::Vector3::up * std::sin(angle);
  return true;
}

// Writes the right controller's tracked pose: its pivot where it is, turned to `direction`.
void PointHand(const VR::VrController& hand, const engine::Vector3& direction) {
  LearnerVrPose::Turn(hand, engine::XRHand::Right, engine::Quaternion::LookRotation(direction));
}

LearnerOutcome TeleportArc(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                           LearnerContext& context) {
  if (!context.vr) return {false, "no teleport arc outside VR"};
  engine::Vector3 target;
  if (!Point(argument, target)) return {false, "the step names no world point [x, y, z]"};
  const VrRigSetup* rig = VrRigSetup::Instance();
  const VR::VrController* hand = rig != nullptr ? rig->rightController.get() : nullptr;
  VR::VrTeleportPointer* arc = RightArc();
  if (hand == nullptr || hand->MyPivot() == nullptr || arc == nullptr)
    return {false, "no right controller with a teleport arc"};
  engine::Vector3 direction;
  if (!ThrowTowards(hand->MyPivot()->position(), target, direction))
    return {false, "the arc cannot reach this point from the hand"};
  PointHand(*hand, direction);
  engine::InputState& input = engine::Input::state();
  input.SetControllerButton(engine::XRHand::Right, engine::XRButton::Primary2DAxisTouch, true);
  context.Frames(kAimFrames);
  const engine::Collider* met = arc->hit.collider();
  const std::string landed = met != nullptr ? met->sceneObject()->name() : "nothing";
  input.SetControllerButton(engine::XRHand::Right, engine::XRButton::Primary2DAxisClick, true);
  context.Frames(1);
  input.SetControllerButton(engine::XRHand::Right, engine::XRButton::Primary2DAxisClick, false);
  input.SetControllerButton(engine::XRHand::Right, engine::XRButton::Primary2DAxisTouch, false);
  context.Frames(1);
  context.Seconds(kFadeTime);
  const engine::Vector3 at = rig->transform()->position();
  char text[128];
  std::snprintf(text, sizeof text, "landed on %s, rig at (%.1f, %.1f, %.1f)", landed.c_str(), at.x,
                at.y, at.z);
  return LearnerUi::Checked(step, std::string(text));
}

const LearnerSteps::Registrar registered("teleport_arc", {false, &TeleportArc, {}});

}  // namespace

}  // namespace Quorvanta::App
