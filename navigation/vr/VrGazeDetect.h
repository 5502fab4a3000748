#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class CanvasGroup;
class Collider;
}  // namespace engine

namespace Quorvanta::VR {

// A panel shown only while the learner looks at it: facing is a ray from the panel along
// its backward direction reaching something on the layer "VR" within 5 units. The alpha
// fades toward the new state from wherever it is.
class VrGazeDetect : public engine::Behaviour {
 public:
  QV_CLONEABLE(VrGazeDetect)

  static constexpr float kGazeDistance = 5.0f;

  bool isFacingHeadset = false;
  float fadeSpeed = 2.0f;
  engine::Ref<engine::CanvasGroup> group;
  engine::Ref<engine::Collider> collider;
  engine::Delegate<bool> onFacingHeadsetUpdate;
  int32_t tweenId = -1;
  engine::Ray lastRay;
  engine::RaycastHit lastHit;

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;
};

}  // namespace Quorvanta::VR
