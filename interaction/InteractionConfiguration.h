#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "interaction/StateTransitionCondition.h"

namespace engine {
class BoxCollider;
class Collider;
}  // namespace engine

namespace Quorvanta::InteractionSystem {

class IInteractable;
class LineGuide;

// Finger curls of a custom glove pose.
struct FingerWeights {
  float thumb = 0.0f;
  float index = 0.0f;
  float middle = 0.0f;
  float ring = 0.0f;
  float pinky = 0.0f;

  std::shared_ptr<FingerWeights> Copy() const { return std::make_shared<FingerWeights>(*this); }
};

// Per-object settings that tell a device how to pick up, carry, constrain and drop an
// object.
class InteractionConfiguration {
 public:
  // The glove poses of the VR rig.
  enum class GlovePose : int32_t {
    Idle = 0,
    Point = 1,
    Fist = 2,
    ThumbsUp = 3,
    Grasp = 4,
    Pinch = 5,
    Custom = 6
  };

  engine::Ref<engine::Transform> grabHandleParent;
  engine::Ref<engine::Transform> ssHandle;
  engine::Ref<engine::Transform> vrHandleLeft;
  engine::Ref<engine::Transform> vrHandleRight;
  engine::Ref<engine::Transform> snapPoint;
  ConstraintType constraintType = ConstraintType::None;
  engine::Ref<engine::Collider> constraintPlane;
  std::vector<engine::Ref<engine::BoxCollider>> planeComponents;
  engine::Ref<LineGuide> constraintLine;
  float distFromScreen = 2.0f;
  bool enableVRSnapping = false;
  GlovePose glovePose = GlovePose::Point;
  std::shared_ptr<FingerWeights> fingerWeights;
  bool hideGlove = false;
  std::string placementFilter;
  bool legacy = true;
  bool ignoreRotation = false;
  engine::Ref<engine::Transform> sensePointOverride;
  float distanceGrab = 0.0f;
  bool useLineRenderer = false;
  bool blockByColliders = true;

  engine::Transform* GetVRHandle(bool right) const {
    return right ? vrHandleRight.get() : vrHandleLeft.get();
  }
  // Finds or makes the attach points under `parent` (the interaction's own transform
  // without one) and gives each a default positioner.
  void SetGrabHandleParent(engine::Transform* parent, IInteractable* interaction);
  void RemapRefs(const engine::RefRemap& remap);
};

// A marker on a collider that stands in for another object for rays and sight tests.
class ProxyForInteraction : public engine::Behaviour {
 public:
  QV_CLONEABLE(ProxyForInteraction)

  engine::Ref<engine::Transform> proxyFor;
  // Not stored: resolved on first read, following chains of proxies.
  engine::Ref<engine::Transform> resolvedProxyFor;

  engine::Transform* ProxyFor();
  void ProxyFor(engine::Transform* value);
  void RemapRefs(const engine::RefRemap& remap) override;
};

}  // namespace Quorvanta::InteractionSystem
