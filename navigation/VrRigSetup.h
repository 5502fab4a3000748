#pragma once

#include "core/SingletonComponent.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"

namespace Quorvanta {

// The persistent VR rig: the headset camera with the two tracked controllers. Only its
// start-up, its reset at scenario exit and its placement by the loader live here; the
// teleports, controllers and fades come with the rest of the VR rig.
class VrRigSetup : public PersistentSingleton<VrRigSetup> {
 public:
  QV_CLONEABLE(VrRigSetup)

  // The headset camera; the loader sets its camera's culling mask at the first card.
  engine::Ref<engine::SceneObject> MyCamera;
  // The camera that draws the hands: off at the rig's start, on again by ResetVrRig.
  engine::Ref<engine::SceneObject> HandCamera;
  engine::Ref<engine::SceneObject> ReturnToCenterVisualizer;
  // The rig's world pose at start (position and Euler angles).
  engine::Vector3 startPos;
  engine::Vector3 startRot;

  // Back to the start pose, with the hand camera on. Registered at start as a persistent
  // scene-exit callback of the scenario unload.
  void ResetVrRig();
  // Kept for its callers (the scene reader calls it when a scene is built); changes
  // nothing.
  static void ResumeRendering() {}

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  // Disables every audio listener not on the main camera's object, records the start
  // pose, registers the reset, hides the return-to-centre visualizer, turns the hand
  // camera off and keeps the rig across scene loads.
  void Start() override;
};

}  // namespace Quorvanta
