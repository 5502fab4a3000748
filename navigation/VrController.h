#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "interaction/InteractionConfiguration.h"
#include "interaction/VrHand.h"

namespace Quorvanta::VR {

class VRUIInteractablePointer;

// One tracked hand of the VR rig: the glove's pivot that a device moves, the glove under
// it, and the controller's own tracked pivot (the hand's rest pose). The glove's finger
// animation is kept as the pose it blends to; every glove call is recorded.
class VrController : public engine::Behaviour, public InteractionSystem::VrHand {
 public:
  QV_CLONEABLE(VrController)

  using GlovePose = InteractionSystem::InteractionConfiguration::GlovePose;

  // One glove call as it was made.
  struct GloveCall {
    std::string op;  // "ShowHands", "HideOverlayHand", "PlayAnimation", "ClearAnimation"
    bool on = false;
    GlovePose pose = GlovePose::Idle;
    bool staticPose = false;
    float time = 0.0f;
    InteractionSystem::FingerWeights weights;
  };

  engine::Ref<engine::Transform> handPivot;
  engine::Ref<engine::Transform> gloves;
  engine::Ref<engine::Transform> myPivot;
  // The point of the hand that senses and grabs; the hand pivot when unset.
  engine::Ref<engine::Transform> interactionPoint;
  // The right-hand controller (the tool hand); the left one otherwise.
  bool rightHand = false;
  // The glove meshes ShowHands switches, and the overlay glove HideOverlayHand hides.
  std::vector<engine::Ref<engine::Renderer>> gloveMeshes;
  engine::Ref<engine::Renderer> overlayGloveMesh;

  // The pose the glove blends to, whether it is held as a static pose, and its weights.
  GlovePose currentPose = GlovePose::Idle;
  bool staticPose = false;
  InteractionSystem::FingerWeights currentWeights;
  bool handsShown = true;
  std::vector<GloveCall> calls;

  // The requested blend: the window from startTime to endTime (engine time, seconds), the
  // finger weights aimed at, and whether the pose is a pinch.
  float startTime = 0.0f;
  float endTime = 0.0f;
  InteractionSystem::FingerWeights targetWeight;
  bool pinch = false;
  // The controller's UI pointer; the rig initialises it at its start.
  engine::Ref<VRUIInteractablePointer> pointer;

  // The finger weights of a pose; the last row also serves for a pose outside the table.
  static InteractionSystem::FingerWeights PoseWeights(GlovePose pose);

  engine::Transform* InteractionPoint() const override {
    return interactionPoint ? interactionPoint.get() : handPivot.get();
  }
  engine::Transform* HandPivot() const override { return handPivot.get(); }
  engine::Transform* Gloves() const override { return gloves.get(); }
  engine::Transform* MyPivot() const override { return myPivot.get(); }
  bool RightHand() const override { return rightHand; }

  void ShowHands(bool show) override;
  void HideOverlayHand() override;
  // Blends the glove to the configuration's pose over `time` seconds, with its finger
  // weights when the pose is Custom; nothing without a configuration.
  void PlayAnimation(const InteractionSystem::InteractionConfiguration* configuration,
                     bool isStatic, float time) override;
  // Blends to `pose` over `time` seconds, with `weights` or the pose's own row.
  void PlayAnimation(GlovePose pose, const InteractionSystem::FingerWeights* weights, float time);
  // Blends back to the rest pose (every finger at 0.5) over `time` seconds and drops the
  // static pose and the pinch.
  void ClearAnimation(float time) override;
  // Passes the trigger to the hand's laser.
  bool PressPointedUi(bool pressed) override;

  void RemapRefs(const engine::RefRemap& remap) override;
};

}  // namespace Quorvanta::VR
