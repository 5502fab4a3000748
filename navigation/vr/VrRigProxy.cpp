#include "navigation/vr/VrRigProxy.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "navigation/VrController.h"
#include "navigation/vr/PortalTrigger.h"

namespace Quorvanta::VR {

QV_REGISTER_TYPES(VrRigProxy) {
  engine::RegisterClass<VrRigProxy>("Quorvanta.VR.VrRigProxy", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("CullingDistance", &VrRigProxy::CullingDistance);
}

void VrRigProxy::Start() {
  if (!portalCamera) portalCamera = sceneObject()->GetComponentInChildren<engine::Camera>(true);
  // Update writes localScale as the final size, which a scaled parent would multiply.
  transform()->SetParent(nullptr, true);
  // Must be saved before LateUpdate first writes 0 to the camera's mask.
  if (portalCamera) portalCameraMask = portalCamera->cullingMask;
  activationTime = engine::Time::time();
}

void VrRigProxy::OnJsonLoad() {
  isLoading = false;
  activationTime = engine::Time::time();
}

void VrRigProxy::Update() {
  engine::Transform* rig = VrRig.get();
  engine::Transform* nearEnd = UserSidePortal.get();
  engine::Transform* farEnd = MySidePortal.get();
  if (rig == nullptr || nearEnd == nullptr || farEnd == nullptr) return;
  engine::SceneObject* cameraObject = portalCamera ? portalCamera->sceneObject() : nullptr;
  if (engine::Vector3::Distance(rig->position(), nearEnd->position()) > CullingDistance) {
    if (cameraObject != nullptr) cameraObject->SetActive(false);
    return;
  }
  if (cameraObject != nullptr) cameraObject->SetActive(true);
  const float s = farEnd->localScale().x;
  transform()->localScale(engine::Vector3(s, s, s));
  const engine::Vector3 kept = nearEnd->localScale();
  // With the near end's own scale at one, the offset comes out unscaled, and TransformPoint then
  // applies the far end's scale. With near scale 2, far scale 3 and no rotation, a rig 1 unit away
  // puts the proxy 3 units from the far end.
  nearEnd->localScale(engine::Vector3::one);
  const engine::Vector3 local = nearEnd->InverseTransformPoint(rig->position());
  nearEnd->localScale(kept);
  const engine::Quaternion relative =
      engine::Quaternion::Inverse(nearEnd->rotation()) * rig->rotation();
  transform()->SetPositionAndRotation(farEnd->TransformPoint(local), farEnd->rotation() * relative);
}

void VrRigProxy::LateUpdate() {
  engine::Camera* camera = portalCamera.get();
  if (camera == nullptr) return;
  // Activated at 12 s, the camera sees again from 17 s on, unless still loading.
  const bool seeing = !isLoading && engine::Time::time() - activationTime >= kBlindSeconds;
  camera->cullingMask = seeing ? portalCameraMask : 0;
}

void VrRigProxy::OnDisable() {
  for (VrController* controller : sceneObject()->GetComponentsInChildren<VrController>(true))
    ReturnControllerToRig(controller);
}

void VrRigProxy::RemapRefs(const engine::RefRemap& remap) {
  remap(MySidePortal);
  remap(UserSidePortal);
  remap(VrRig);
  remap(portalCamera);
}

}  // namespace Quorvanta::VR
