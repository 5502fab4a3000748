#pragma once

#include "core/SingletonComponent.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsListeners.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class Camera;
class CharacterController;
}  // namespace engine

namespace Quorvanta::ViewHandling {

// The walking component of the inspection rig "Inspector": while the rig's capsule is
// enabled it walks it forwards and backwards along the ground with the vertical axis.
// A scene singleton. The rig the scenario loader builds has no gravity and takes its
// speeds from the scene's rig.
class FirstPersonController : public SingletonComponent<FirstPersonController>,
                              public engine::IControllerColliderHitListener {
 public:
  QV_CLONEABLE(FirstPersonController)

  // Selects m_WalkSpeed when true, m_RunSpeed when false.
  bool m_IsWalking = false;
  // Scene units per second.
  float m_WalkSpeed = 5.0f;
  float m_RunSpeed = 10.0f;
  // Step lengthening while running (0..1).
  float m_RunstepLenghten = 0.7f;
  // Downward speed while grounded.
  float m_StickToGroundForce = 10.0f;
  // Scale of world gravity while airborne.
  float m_GravityMultiplier = 2.0f;
  // Optional pointer look, field-of-view kick and head bob: the built rig uses none.
  bool m_UseMouseLook = false;
  bool m_UseFovKick = false;
  bool m_UseHeadBob = false;
  // Distance between steps of the step cycle.
  float m_StepInterval = 5.0f;
  // Turning speed setting; this component does not turn.
  float m_turnSpeed = 3.0f;
  // The input element that has keyboard focus; typing into it does not walk.
  engine::Ref<engine::SceneObject> hasKeyboardFocus;

  void setKeyBoardFocus(engine::SceneObject* focused) { hasKeyboardFocus = focused; }
  // Clears the focus when `focused` holds it, or when it is null.
  void loseKeyboardFocus(engine::SceneObject* focused);
  // True while a focused input element exists and is active: walking waits.
  bool keyboardFocusBlocks() const;

  float stepCycle() const { return m_StepCycle; }
  engine::Vector3 moveDir() const { return m_MoveDir; }

  // Pushes a non-kinematic body that the capsule runs into, unless the contact is below.
  void OnControllerColliderHit(engine::ControllerColliderHit& hit) override;

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  engine::Ref<engine::Camera> m_Camera;
  engine::Ref<engine::CharacterController> m_CharacterController;
  engine::Vector2 m_Input;
  engine::Vector3 m_MoveDir;
  engine::CollisionFlags m_CollisionFlags = engine::CollisionFlags::None;
  bool m_PreviouslyGrounded = false;
  engine::Vector3 m_OriginalCameraPosition;
  float m_StepCycle = 0.0f;
  float m_NextStep = 0.0f;
};

}  // namespace Quorvanta::ViewHandling
