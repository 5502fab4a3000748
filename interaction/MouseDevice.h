#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "interaction/InteractionDevice.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace Quorvanta::InteractionSystem {

// The screen pointer: snaps to the interactable whose snap point is nearest the pointer
// on screen, keeps the snap while the pointer stays near, measures push-pull and twist in
// screen space and carries held objects in front of the camera.
class MouseDevice : public InteractionDevice {
 public:
  // Squared screen distances in pixels: attraction (40), holding (70), holding during an
  // interaction (240), and the drag that turns a press without a drag kind into a camera
  // drag.
  static constexpr float maxSnapDistSSSqr = 1600.0f;
  static constexpr float unSnapDistSSSqr = 4900.0f;
  static constexpr float unSnapDistHoldingSSSqr = 57600.0f;
  static constexpr float dragThreshold = 5.0f;
  static constexpr float kRayDistance = 100.0f;

  explicit MouseDevice(engine::Camera* camera);

  engine::Camera* cam() const;
  engine::Vector3 inputPosition;
  engine::Vector3 interactStartPosition;
  engine::Vector3 twistCenter;
  bool inHand = true;
  float snapTime = 0.0f;
  float maxTime = 0.25f;
  engine::Vector3 snapPos;
  engine::Quaternion snapRot = engine::Quaternion::identity;
  IInteractable* oldSnap = nullptr;
  engine::Ref<engine::Transform> trackedObjParent;

  void Setup() override;
  void Update() override;
  bool AddTrackedObject(IInteractable* tracked) override;
  bool RemoveTrackedObject(IInteractable* tracked) override;

 protected:
  void SnapTo(IInteractable* snap) override;
  void BeginInteraction(IInteractable* snap, bool placement) override;
  float GetPushPullCompletion(const PushPullTwistArgs& args) override;
  float GetTwistAngle(const PushPullTwistArgs& args) override;
  engine::Vector3 GetPosition() override { return inputPosition; }
  IInteractable* GetClosest() override;
  engine::Collider* PartUnderPointer() override;
  bool CheckCloseEnough(IInteractable* snap) override;
  // The base ease, then the line's points at depth 1 from the object to the pointer.
  void UpdateSnapBlob() override;
  // The pointer over screen UI, as the inspection camera's UI hit test finds it.
  virtual bool PointerOverUI() const;
  // The learner may orbit the inspection camera (a press that drags becomes a camera
  // drag); without the camera, until a drag kind begins.
  bool OrbitAllowed() const;
  // The state machine runs only with an inspection camera in the scene.
  virtual bool HasInspectionCamera() const;
  // Carried objects follow the pointer at their configured depth.
  void TrackObject(IInteractable* tracked);
  // Takes the main camera when none is set (the carrier hangs under it); false without one.
  bool EnsureCamera();
  // A press without a drag kind that moved beyond `threshold` (squared pixels) while the
  // camera may orbit becomes a camera drag: the interaction is cancelled.
  void CancelDraggedPress(float threshold);
  static float ScreenDistanceSqr(const engine::Vector3& a, const engine::Vector3& b);

  bool orbitAllowed_ = true;

 private:
  engine::Ray PointerRay(engine::Camera* camera) const;

  // A snap point within attraction reach, found by GetClosest.
  struct NearPoint {
    float distance;
    IInteractable* interactable;
    engine::Vector3 at;
    bool needsSight;
  };

  engine::Ref<engine::Camera> camera_;
  // GetClosest's scratch, kept to spare an allocation each frame.
  std::vector<NearPoint> nearPoints_;
};

}  // namespace Quorvanta::InteractionSystem
