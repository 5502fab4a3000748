#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace Quorvanta::InteractionSystem {

// The single pointer state that every pointer device reads. Automated players (the
// emulation bot, the regression player) take it over by setting playbackTesting.
class MouseWrapper : public engine::Behaviour {
 public:
  QV_CLONEABLE(MouseWrapper)

  // Pointer position in screen pixels, origin at the bottom left.
  static engine::Vector3& mousePosition();
  // 1 while pressed, 0 while released.
  static float& mousePressure();
  // An automated player owns the two values above; the platform input is not copied.
  static bool& playbackTesting();

  // Copies the platform pointer into the static state unless an automated player owns
  // it: a press and a release within one frame leave the pressure at 0.
  static void UpdateMouse();
};

}  // namespace Quorvanta::InteractionSystem
