/*
 * Walks a capsule along the ground from the vertical input axis, once per physics step. Start
 * looks up the capsule and the camera; FixedUpdate then reads the input, probes the ground with a
 * sphere cast, builds m_MoveDir and hands it to the capsule's Move. The vertical part of m_MoveDir
 * carries over from step to step, so gravity builds up in it while the capsule is airborne.
 * Keyboard focus arrives from the UI through callbacks installed at type registration, and a
 * focused, active element suspends the whole step.
 */
#include "navigation/inspection/FirstPersonController.h"

#include <cmath>
#include <vector>

#include "core/ScenarioStages.h"
#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "ui/dialogs/KeyboardFocus.h"

namespace Quorvanta::ViewHandling {

QV_REGISTER_TYPES(FirstPersonController) {
  using F = FirstPersonController;
  // The walker is looked up at each call, so focus changes reported while there is none are
  // dropped.
  UI::KeyboardFocus::listener() = {[](engine::SceneObject* object) {
                                     if (auto* walker = FirstPersonController::Instance())
                                       walker->setKeyBoardFocus(object);
                                   },
                                   [](engine::SceneObject* object) {
                                     if (auto* walker = FirstPersonController::Instance())
                                       walker->loseKeyboardFocus(object);
                                   }};
  engine::RegisterClass<F>("Quorvanta.ViewHandling.FirstPersonController", kSystemModule, registry)
      .Field("m_IsWalking", &F::m_IsWalking)
      .Field("m_WalkSpeed", &F::m_WalkSpeed)
      .Field("m_RunSpeed", &F::m_RunSpeed)
      .Field("m_RunstepLenghten", &F::m_RunstepLenghten)
      .Field("m_StickToGroundForce", &F::m_StickToGroundForce)
      .Field("m_GravityMultiplier", &F::m_GravityMultiplier)
      .Field("m_UseMouseLook", &F::m_UseMouseLook)
      .Field("m_UseFovKick", &F::m_UseFovKick)
      .Field("m_UseHeadBob", &F::m_UseHeadBob)
      .Field("m_StepInterval", &F::m_StepInterval)
      .Field("m_turnSpeed", &F::m_turnSpeed);
}

using engine::Vector3;

void FirstPersonController::loseKeyboardFocus(engine::SceneObject* focused) {
  // A loss reported for an element that no longer holds the focus is ignored: when the focus moves
  // from A to B and A's loss arrives after B's gain, B keeps it.
  if (focused == nullptr || hasKeyboardFocus.get() == focused) hasKeyboardFocus.reset();
}

bool FirstPersonController::keyboardFocusBlocks() const {
  const engine::SceneObject* focused = hasKeyboardFocus.get();
  // An element that was hidden while focused stops blocking even if its loss of focus is not
  // reported.
  return focused != nullptr && focused->activeInHierarchy();
}

void FirstPersonController::Start() {
  m_CharacterController = GetComponent<engine::CharacterController>();
  m_Camera = GetComponentInChildren<engine::Camera>(true);
  if (m_Camera.get() != nullptr) m_OriginalCameraPosition = m_Camera->transform()->localPosition();
  m_StepCycle = 0.0f;
  m_NextStep = 0.0f;
}

void FirstPersonController::FixedUpdate() {
  // Returning this early also freezes m_MoveDir and m_PreviouslyGrounded, so a fall that is
  // interrupted goes on with the speed it had.
  if (!ScenarioStages::finishedLoading() || keyboardFocusBlocks()) return;
  engine::CharacterController* capsule = m_CharacterController.get();
  const bool grounded = capsule != nullptr && capsule->isGrounded();
  // Landing and leaving the ground both drop the vertical speed. Walking off a ledge thus starts
  // the fall from 0 and not from the -m_StickToGroundForce of the last grounded step.
  if (grounded != m_PreviouslyGrounded) m_MoveDir.y = 0.0f;
  m_PreviouslyGrounded = grounded;
  if (capsule == nullptr || !capsule->enabled()) return;

  const float dt = engine::Time::fixedDeltaTime();
  const float h = engine::Input::GetAxis("Horizontal");
  const float v = engine::Input::GetAxis("Vertical");
  const float speed = m_IsWalking ? m_WalkSpeed : m_RunSpeed;
  m_Input = engine::Vector2(h, v);
  // The horizontal axis still counts in the length: h = v = 1 leaves about 0.71 in y.
  if (m_Input.sqrMagnitude() > 1.0f) m_Input = m_Input.normalized();

  // The horizontal axis does not strafe: only the vertical axis moves the rig.
  Vector3 desired = transform()->forward() * m_Input.y;
  // The ground below, found without the rig's own colliders.
  std::vector<engine::Collider*> own;
  // Records just the colliders that were enabled, so that the loop after the cast does not switch
  // on one that was disabled before.
  for (engine::Collider* collider : GetComponentsInChildren<engine::Collider>(true)) {
    if (collider->enabled()) {
      own.push_back(collider);
      collider->enabled(false);
    }
  }
  engine::RaycastHit ground;
  // With radius 0.5 and height 2 the sphere's lowest point ends 1.5 below the rig's position, a
  // little past the foot of a capsule centred there.
  const bool hit = engine::Physics::SphereCast(
      transform()->position(), capsule->radius, Vector3::down, ground, capsule->height / 2.0f,
      engine::Physics::AllLayers, engine::QueryTriggerInteraction::Ignore);
  for (engine::Collider* collider : own)
    collider->enabled(true);
  // Normalizing makes a partial axis value walk at full speed once ground is found. Since just x
  // and z are taken over below, climbing a 30 degree slope gives about 0.87 of the speed
  // horizontally.
  if (hit) desired = Vector3::ProjectOnPlane(desired, ground.normal).normalized();
  m_MoveDir.x = desired.x * speed;
  m_MoveDir.z = desired.z * speed;

  if (grounded) {
    // Assigned, not added, so it does not grow while standing; the steady push keeps contact when
    // walking downhill.
    m_MoveDir.y = -m_StickToGroundForce;
  } else {
    // With gravity -9.81, a multiplier of 2 and dt 0.02, an airborne step adds about -0.39 to y.
    m_MoveDir += engine::Physics::gravity() * m_GravityMultiplier * dt;
  }
  // y survives into the next step, so a NaN left in it would spoil the airborne steps that follow.
  if (!std::isfinite(m_MoveDir.x) || !std::isfinite(m_MoveDir.y) || !std::isfinite(m_MoveDir.z))
    m_MoveDir = Vector3::zero;
  m_CollisionFlags = capsule->Move(m_MoveDir * dt);

  const float moved = capsule->velocity().magnitude();
  if (moved > 0.0f && m_Input.sqrMagnitude() > 0.0f) {
    // Walking at 5 with the capsule really moving at 5 adds 10 a second, so an interval of 5
    // passes in about half a second.
    m_StepCycle += (moved + speed * (m_IsWalking ? 1.0f : m_RunstepLenghten)) * dt;
    if (m_StepCycle > m_NextStep) m_NextStep = m_StepCycle + m_StepInterval;
  }
}

void FirstPersonController::OnControllerColliderHit(engine::ControllerColliderHit& hit) {
  engine::CharacterController* capsule = m_CharacterController.get();
  if (capsule == nullptr || capsule->collisionFlags() == engine::CollisionFlags::Below) return;
  engine::Rigidbody* body = hit.rigidbody();
  if (body == nullptr || body->isKinematic) return;
  // The impulse does not depend on the body's mass: at speed 5 it is 0.5, which moves a heavy body
  // less than a light one.
  body->AddForceAtPosition(capsule->velocity() * 0.1f, hit.point, engine::ForceMode::Impulse);
}

void FirstPersonController::RemapRefs(const engine::RefRemap& remap) {
  SingletonComponent<FirstPersonController>::RemapRefs(remap);
  remap(hasKeyboardFocus);
  remap(m_Camera);
  remap(m_CharacterController);
}

}  // namespace Quorvanta::ViewHandling
