/*
 * Mirrors the platform mouse into one state per world, which the accessors hand out by reference
 * so that a caller can write it as well as read it. Platform input reaches that state only through
 * UpdateMouse.
 */
#include "interaction/MouseWrapper.h"

#include "core/SystemModule.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/PerWorld.h"

namespace Quorvanta::InteractionSystem {

QV_REGISTER_TYPES(MouseWrapper) {
  engine::RegisterClass<MouseWrapper>("Quorvanta.InteractionSystem.MouseWrapper", kSystemModule,
                                      registry)
      .Base<engine::Behaviour>();
}

namespace {
struct State {
  engine::Vector3 mousePosition;
  float mousePressure = 0.0f;
  bool playbackTesting = false;
};
engine::PerWorld<State> state;
}  // namespace

engine::Vector3& MouseWrapper::mousePosition() {
  return state->mousePosition;
}

float& MouseWrapper::mousePressure() {
  return state->mousePressure;
}

bool& MouseWrapper::playbackTesting() {
  return state->playbackTesting;
}

void MouseWrapper::UpdateMouse() {
  if (state->playbackTesting) return;
  state->mousePosition = engine::Input::mousePosition();
  // Pressure changes on the button's down and up events and holds its value in between.
  if (engine::Input::GetMouseButtonDown(0)) state->mousePressure = 1.0f;
  if (engine::Input::GetMouseButtonUp(0)) state->mousePressure = 0.0f;
}

}  // namespace Quorvanta::InteractionSystem
