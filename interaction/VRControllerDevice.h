#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "interaction/InteractionDevice.h"
#include "interaction/VrHand.h"

namespace Quorvanta::InteractionSystem {

// The device of one tracked hand controller. It works in world space: it snaps to snap
// points near the hand's interaction point, grabs objects at a distance inside a cone,
// measures push-pull and twist from the controller's pose, and moves the glove onto what
// it holds or hovers. Each frame it reads its controller from the XR input (the trigger
// is the pressure).
class VRControllerDevice : public InteractionDevice {
 public:
  // Squared distances in metres: attraction (0.1), holding (0.12), holding during an
  // interaction (0.3).
  static constexpr float maxSnapDistWorldSqr = 0.01f;
  static constexpr float unSnapDistWorldSqr = 0.0144f;
  static constexpr float unSnapDistHoldingWorldSqr = 0.09f;
  // Degrees: the cone in which a distance grab holds (a pick uses 45).
  static constexpr float distanceGrabMaxAngle = 25.0f;
  static constexpr float distanceGrabPickAngle = 45.0f;
  // The pick ray starts this far behind the interaction point and reaches this far past it.
  static constexpr float raycastBackLen = 0.2f;
  static constexpr float raycastFwdLen = 0.1f;
  // The trigger counts as pressed from this pull on, for the UI the laser points at.
  static constexpr float uiPressThreshold = 0.5f;
  // Blend duration in seconds: the blends advance by 4 per second.
  static constexpr float maxTime = 0.25f;
  static constexpr float kGloveBlendTime = 0.15f;

  VRControllerDevice(engine::Transform* interactionPoint, VrHand* controller, bool right);

  bool right = false;
  engine::Ref<VrHand> controller;
  engine::Ref<engine::Transform> interactionPoint;
  engine::Vector3 oldPos;
  float handSnapTime = 0.0f;
  engine::Vector3 handSnapBasePos;
  engine::Vector3 handSnapTargetPos;
  engine::Quaternion handSnapBaseRot = engine::Quaternion::identity;
  engine::Quaternion handSnapTargetRot = engine::Quaternion::identity;
  bool trackedObjIsSnapped = true;
  float trackedObjTime = 0.0f;
  engine::Vector3 trackedObjBasePos;
  engine::Quaternion trackedObjBaseRot = engine::Quaternion::identity;
  IInteractable* oldSnap = nullptr;
  // The trigger as last read (pulled past uiPressThreshold), and whether that press went to
  // the UI under the laser, which then keeps it from the grab until it is released.
  bool triggerPulled = false;
  bool uiPress = false;

  engine::Transform* InteractionPoint() const { return interactionPoint.get(); }

  bool isVRController() const override { return true; }
  // Shows the hands, puts the interaction point, hand pivot and gloves back to their
  // default transforms and clears the glove animation.
  void ResetHand() override;
  // Holds `snap` without pointer input, measured as fully pressed, under `filter`.
  void ManualSnap(IInteractable* snap, const std::string& filter);
  void ManualUnSnap(IInteractable* snap);
  // Snaps to the placement a carried object was picked up from, with the hand on it.
  void SnapToOldPlacement(IInteractable* placement);

  // One frame: the controller's pose and trigger from the XR input, the machine, then the
  // carried objects' tracking or the hand's blend.
  void Update() override;
  bool AddTrackedObject(IInteractable* tracked) override;
  bool RemoveTrackedObject(IInteractable* tracked) override;

  // The hand's blend towards what it hovers (or back to the rest pose).
  void UpdateHand();
  // The hand (and the carried object in it) towards the drop target or the interaction
  // point.
  void TrackObjects();

 protected:
  void SnapTo(IInteractable* snap) override;
  void BeginInteraction(IInteractable* snap, bool placement) override;
  float GetPushPullCompletion(const PushPullTwistArgs& args) override;
  float GetTwistAngle(const PushPullTwistArgs& args) override;
  engine::Vector3 GetPosition() override;
  IInteractable* GetClosest() override;
  bool CheckCloseEnough(IInteractable* snap) override;
  void UpdateSnapBlob() override;

 private:
  // The ray along the interaction point's forward, starting `back` behind it.
  engine::Ray PickRay(float back) const;
  void StartHandBlend();
};

}  // namespace Quorvanta::InteractionSystem
