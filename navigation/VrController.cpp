/*
 * Turns requests for the glove into stored state and a log of calls. A pose request sets the time
 * window, the target finger weights and the pinch flag, and nothing here advances the blend
 * itself: the fields only describe it. The finger weights come from the request when it brings its
 * own, otherwise from the fixed table in PoseWeights. Each glove call is appended to `calls`,
 * which is not trimmed here.
 */
#include "navigation/VrController.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Time.h"
#include "navigation/vr/VRUIInteractablePointer.h"

namespace Quorvanta::VR {

QV_REGISTER_TYPES(VrController) {
  engine::RegisterClass<VrController>("VrController", kSystemModule, registry)
      .Field("handPivot", &VrController::handPivot)
      .Field("gloves", &VrController::gloves)
      .Field("myPivot", &VrController::myPivot)
      .Field("interactionPoint", &VrController::interactionPoint)
      .Field("rightHand", &VrController::rightHand)
      .Field("pointer", &VrController::pointer);
}

InteractionSystem::FingerWeights VrController::PoseWeights(GlovePose pose) {
  using W = InteractionSystem::FingerWeights;
  switch (pose) {
    case GlovePose::Idle:
      return W{0.4f, 0.7f, 0.5f, 0.4f, 0.2f};
    case GlovePose::Point:
      return W{0.0f, 1.0f, 0.0f, 0.0f, 0.0f};
    case GlovePose::Fist:
      return W{0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    case GlovePose::ThumbsUp:
      return W{1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    case GlovePose::Grasp:
      return W{0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    case GlovePose::Pinch:
      return W{0.43f, 0.53f, 0.0f, 0.0f, 0.0f};
    case GlovePose::Custom:
      // Custom has no row of its own. It leaves the switch and takes the fallback row below, which
      // is what a Custom request without weights gets.
      break;
  }
  return W{1.0f, 0.8f, 0.8f, 0.8f, 0.8f};
}

namespace {
VrController::GloveCall Call(const char* op) {
  VrController::GloveCall call;
  call.op = op;
  return call;
}
}  // namespace

void VrController::ShowHands(bool show) {
  handsShown = show;
  // Empty mesh references are skipped; handsShown changes and the call is recorded even when there
  // is no mesh to switch.
  for (const auto& mesh : gloveMeshes) {
    if (mesh) mesh->enabled(show);
  }
  GloveCall call = Call("ShowHands");
  call.on = show;
  calls.push_back(call);
}

void VrController::HideOverlayHand() {
  if (overlayGloveMesh) overlayGloveMesh->enabled(false);
  calls.push_back(Call("HideOverlayHand"));
}

void VrController::PlayAnimation(const InteractionSystem::InteractionConfiguration* configuration,
                                 bool isStatic, float time) {
  if (configuration == nullptr) return;
  currentPose = configuration->glovePose;
  staticPose = isStatic;
  // currentWeights takes the configuration's weights only for a Custom pose that has them, and
  // default weights otherwise. The weights to blend to are in targetWeight, so read that one for
  // the table poses.
  currentWeights = currentPose == GlovePose::Custom && configuration->fingerWeights
                       ? *configuration->fingerWeights
                       : InteractionSystem::FingerWeights{};
  const bool custom = currentPose == GlovePose::Custom && configuration->fingerWeights;
  startTime = engine::Time::time();
  // With engine time 10 and `time` 0.5 the window runs from 10 to 10.5. For a Pinch the target is
  // then {0.43, 0.53, 0, 0, 0} and `pinch` is true.
  endTime = startTime + time;
  targetWeight = custom ? *configuration->fingerWeights : PoseWeights(currentPose);
  pinch = currentPose == GlovePose::Pinch;
  GloveCall call = Call("PlayAnimation");
  call.pose = currentPose;
  call.staticPose = isStatic;
  call.time = time;
  call.weights = currentWeights;
  calls.push_back(call);
}

void VrController::PlayAnimation(GlovePose pose, const InteractionSystem::FingerWeights* weights,
                                 float time) {
  currentPose = pose;
  startTime = engine::Time::time();
  endTime = startTime + time;
  // Weights passed in win over the pose's row, whatever the pose is. Here currentWeights equals
  // the target, unlike in the configuration overload.
  targetWeight = weights != nullptr ? *weights : PoseWeights(pose);
  currentWeights = targetWeight;
  pinch = pose == GlovePose::Pinch;
  GloveCall call = Call("PlayAnimation");
  call.pose = pose;
  call.time = time;
  call.weights = targetWeight;
  calls.push_back(call);
}

void VrController::ClearAnimation(float time) {
  currentPose = GlovePose::Idle;
  staticPose = false;
  currentWeights = {};
  startTime = engine::Time::time();
  endTime = startTime + time;
  // The pose reads Idle, but the target is the Grasp row, 0.5 for each finger, and not the Idle
  // row {0.4, 0.7, 0.5, 0.4, 0.2}.
  targetWeight = PoseWeights(GlovePose::Grasp);
  pinch = false;
  GloveCall call = Call("ClearAnimation");
  call.time = time;
  calls.push_back(call);
}

bool VrController::PressPointedUi(bool pressed) {
  VRUIInteractablePointer* laser = pointer.get();
  // Without a pointer the answer is false and nothing is pressed; otherwise the laser's own result
  // is passed on.
  return laser != nullptr && laser->Press(pressed);
}

// Covers the mesh references too, although they are not among the registered fields. A new
// reference member needs its own line here.
void VrController::RemapRefs(const engine::RefRemap& remap) {
  remap(handPivot);
  remap(gloves);
  remap(myPivot);
  remap(interactionPoint);
  remap(overlayGloveMesh);
  remap(pointer);
  for (auto& mesh : gloveMeshes)
    remap(mesh);
}

}  // namespace Quorvanta::VR
