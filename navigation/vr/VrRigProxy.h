#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Camera;
}

namespace Quorvanta::VR {

// The far-side twin of the rig behind a legacy portal: it mirrors the rig's pose relative
// to the near end at the far end, and its camera draws nothing for 5 s after activation,
// while loading, and when the rig is beyond CullingDistance of the near end.
class VrRigProxy : public engine::Behaviour {
 public:
  QV_CLONEABLE(VrRigProxy)

  static constexpr float kBlindSeconds = 5.0f;

  engine::Ref<engine::Transform> MySidePortal;
  engine::Ref<engine::Transform> UserSidePortal;
  engine::Ref<engine::Transform> VrRig;
  float CullingDistance = 5.0f;
  engine::Ref<engine::Camera> portalCamera;
  int32_t portalCameraMask = 0;
  bool isLoading = false;
  float activationTime = -10.0f;

  // Clears isLoading and restarts the blind time.
  void OnJsonLoad();

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  // A hidden proxy would hide the hands reaching through it: they go back under the rig.
  void OnDisable() override;
};

}  // namespace Quorvanta::VR
