#include "navigation/VrController.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::VR {

QV_REGISTER_TYPES(VrController) {
  engine::RegisterClass<VrController>("VrController", kSystemModule, registry)
      .Field("handPivot", &VrController::handPivot)
      .Field("gloves", &VrController::gloves)
      .Field("myPivot", &VrController::myPivot)
      .Field("interactionPoint", &VrController::interactionPoint)
      .Field("rightHand", &VrController::rightHand);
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
  currentWeights = currentPose == GlovePose::Custom && configuration->fingerWeights
                       ? *configuration->fingerWeights
                       : InteractionSystem::FingerWeights{};
  GloveCall call = Call("PlayAnimation");
  call.pose = currentPose;
  call.staticPose = isStatic;
  call.time = time;
  call.weights = currentWeights;
  calls.push_back(call);
}

void VrController::ClearAnimation(float time) {
  currentPose = GlovePose::Idle;
  staticPose = false;
  currentWeights = {};
  GloveCall call = Call("ClearAnimation");
  call.time = time;
  calls.push_back(call);
}

void VrController::RemapRefs(const engine::RefRemap& remap) {
  remap(handPivot);
  remap(gloves);
  remap(myPivot);
  remap(interactionPoint);
  remap(overlayGloveMesh);
  for (auto& mesh : gloveMeshes)
    remap(mesh);
}

}  // namespace Quorvanta::VR
