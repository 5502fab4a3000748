#pragma once

#include "core/SingletonComponent.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Routine.h"
#include "navigation/VrController.h"
#include "ui/shell/IVrRig.h"

namespace Quorvanta {

// The persistent VR rig: the headset camera with the two tracked controllers. It stands at
// the VR standing places of the inspection targets and moves between them behind a
// headset fade.
class VrRigSetup : public PersistentSingleton<VrRigSetup>, public UI::IVrRig {
 public:
  QV_CLONEABLE(VrRigSetup)

  // The headset camera; the loader sets its camera's culling mask at the first card.
  engine::Ref<engine::SceneObject> MyCamera;
  // The camera that draws the hands: off at the rig's start, on again by ResetVrRig.
  engine::Ref<engine::SceneObject> HandCamera;
  engine::Ref<engine::SceneObject> ReturnToCenterVisualizer;
  // Cloned twice when the rig is made: the left and the right controller.
  engine::Ref<engine::SceneObject> controllerTemplate;
  engine::Ref<VR::VrController> leftController;
  engine::Ref<VR::VrController> rightController;
  VR::VrHandedness handedness = VR::VrHandedness::RIGHT;
  // The rig's world pose at start (position and Euler angles).
  engine::Vector3 startPos;
  engine::Vector3 startRot;
  // The floor plate under the learner, made on first need.
  engine::Ref<engine::SceneObject> comfortPlatform;
  // How close (metres, horizontally) the headset must come to the rig's centre.
  float ReturnToCenterDistance = 0.25f;

  engine::Transform* RigRoot() const override { return transform(); }
  engine::SceneObject* Headset() const override { return MyCamera.get(); }

  // Moves the rig to the VR standing place of target `index` of the target list, behind
  // a fade; nothing for an index outside the list or a target without a place.
  void TeleportTo(int index);
  void AttemptTeleport(int index) { TeleportTo(index); }
  // Shows the comfort platform, sized from the default room (zero size: the default),
  // with its top at the rig's floor.
  void CreateComfortPlatform(const engine::Vector3& size);
  // Back to the start pose, with the hand camera on. Registered at start as a persistent
  // scene-exit callback of the scenario unload.
  void ResetVrRig();
  // Switches the hand camera off (for scene bindings).
  void OnJsonLoad();
  // Asks the learner back to the play space's centre, then teleports to `index`.
  engine::Routine WaitForPlayerToReturnToCenter(int index);
  // Kept for their callers (scene bindings, the scene reader); they change nothing.
  void SwapHands(bool) {}
  void SwapHands() {}
  void PauseRendering() {}
  void PauseRenderingImmediate() {}
  static void ResumeRendering() {}
  void SetFFROn() {}
  void SetFFROff() {}
  engine::Routine PauseRenderingRoutine();

  // The headset object: the rig's child "Main Camera", else MyCamera.
  engine::Transform* Head() const;

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  // The singleton hook, the two controllers, and the wrist UI once a main UI exists.
  void Awake() override;
  // Disables every audio listener not on the main camera's object, records the start
  // pose, registers the reset, hides the return-to-centre visualizer, turns the hand
  // camera off, keeps the rig across scene loads, and initialises both controllers'
  // pointers and the VR tool UI.
  void Start() override;

 private:
  engine::Routine SetUpMainUIWhenReady();
  void MoveTo(int index, engine::Vector3 position, engine::Quaternion rotation, float scale);
};

}  // namespace Quorvanta
