/*
 * Converts world-space points and rotations into the space of the pivot's parent and writes them
 * to the shared input state as a tracked pose. A half the caller does not give comes from the
 * pivot's current local value, which is already in that space and needs no conversion.
 */
#include "app/LearnerVrPose.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "navigation/VrController.h"

namespace Quorvanta::App::LearnerVrPose {

namespace {

void Write(engine::XRHand side, const engine::Vector3& position,
           const engine::Quaternion& rotation) {
  engine::XRPose pose;
  pose.tracked = true;
  pose.position = position;
  pose.rotation = rotation;
  engine::InputState& input = engine::Input::state();
  input.SetControllerConnected(side, true);
  input.SetControllerPose(side, pose);
}

engine::Vector3 InRig(const VR::VrController& hand, const engine::Vector3& at) {
  const engine::Transform* space = hand.MyPivot()->parent();
  return space != nullptr ? space->InverseTransformPoint(at) : at;
}

engine::Quaternion InRig(const VR::VrController& hand, const engine::Quaternion& look) {
  const engine::Transform* space = hand.MyPivot()->parent();
  // World rotation is parent times local, so the parent's inverse goes on the left: parent at 90
  // degrees and `look` at 120 about one axis give 30. Without a parent, local and world are the
  // same.
  return space != nullptr ? engine::Quaternion::Inverse(space->rotation()) * look : look;
}

}  // namespace

void Place(const VR::VrController& hand, engine::XRHand side, const engine::Vector3& at) {
  Write(side, InRig(hand, at), hand.MyPivot()->localRotation());
}

void Aim(const VR::VrController& hand, engine::XRHand side, const engine::Vector3& at,
         const engine::Quaternion& look) {
  Write(side, InRig(hand, at), InRig(hand, look));
}

void Turn(const VR::VrController& hand, engine::XRHand side, const engine::Quaternion& look) {
  Write(side, hand.MyPivot()->localPosition(), InRig(hand, look));
}

}  // namespace Quorvanta::App::LearnerVrPose
