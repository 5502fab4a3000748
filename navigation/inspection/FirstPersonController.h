#pragma once

#include "core/SingletonComponent.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Quorvanta::ViewHandling {

// The walking component of the inspection rig "Inspector". A scene singleton. The rig
// the scenario loader builds has no gravity and takes its speeds from the scene's rig.
class FirstPersonController : public SingletonComponent<FirstPersonController> {
 public:
  QV_CLONEABLE(FirstPersonController)

  // Selects m_WalkSpeed when true, m_RunSpeed when false.
  bool m_IsWalking = false;
  // Scene units per second.
  float m_WalkSpeed = 5.0f;
  float m_RunSpeed = 10.0f;
  // Scale of world gravity while airborne.
  float m_GravityMultiplier = 2.0f;
  // The input element that has keyboard focus; typing into it does not walk.
  engine::Ref<engine::SceneObject> hasKeyboardFocus;

  void setKeyBoardFocus(engine::SceneObject* focused) { hasKeyboardFocus = focused; }
  // Clears the focus when `focused` holds it, or when it is null.
  void loseKeyboardFocus(engine::SceneObject* focused);
  // True while a focused input element exists and is active: walking waits.
  bool keyboardFocusBlocks() const;
};

}  // namespace Quorvanta::ViewHandling
