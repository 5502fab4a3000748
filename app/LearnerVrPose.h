// Tracked controller poses that VR learner steps write, as the XR runtime writes them: in the
// space of the controller pivot's parent (the rig), the controller marked connected.
#pragma once

#include "engine/input/XRDevice.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Quorvanta::VR {
class VrController;
}

namespace Quorvanta::App::LearnerVrPose {

// The pivot of `hand` at the world point `at`, its rotation in the rig kept.
void Place(const VR::VrController& hand, engine::XRHand side, const engine::Vector3& at);
// The pivot of `hand` at the world point `at`, turned to the world rotation `look`.
void Aim(const VR::VrController& hand, engine::XRHand side, const engine::Vector3& at,
         const engine::Quaternion& look);
// The pivot of `hand` where it stands in the rig, turned to the world rotation `look`.
void Turn(const VR::VrController& hand, engine::XRHand side, const engine::Quaternion& look);

}  // namespace Quorvanta::App::LearnerVrPose
