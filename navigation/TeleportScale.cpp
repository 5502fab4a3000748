/*
 * Holds one scale and one change signal per world, so a listener in one world does not hear the
 * changes of another.
 */
#include "navigation/TeleportScale.h"

#include "engine/runtime/PerWorld.h"

namespace Quorvanta::VR {

namespace {
struct State {
  float scale = 1.0f;
  engine::Signal<float> changed;
};
engine::PerWorld<State> state;
}  // namespace

float TeleportScale::currentScale() {
  return state->scale;
}

void TeleportScale::SetScale(float scale) {
  if (state->scale == scale) return;
  // Stored before the signal is raised, so a listener that calls currentScale() already reads the
  // new value.
  state->scale = scale;
  state->changed.Raise(scale);
}

engine::Signal<float>& TeleportScale::onZoomChangedCallback() {
  return state->changed;
}

}  // namespace Quorvanta::VR
