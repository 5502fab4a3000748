#pragma once

#include "core/SingletonComponent.h"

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
};

}  // namespace Quorvanta::ViewHandling
