/*
 * Reaches the camera through one static function pointer and forwards the orbit switch to whatever
 * that finds. The lookup runs anew on each call and no camera is cached here, so callers must
 * check Find for null.
 */
#include "interaction/OrbitCamera.h"

#include "engine/runtime/Application.h"

namespace Quorvanta::InteractionSystem {

OrbitCamera::Finder& OrbitCamera::finder() {
  static Finder installed = nullptr;
  return installed;
}

OrbitCamera* OrbitCamera::Find() {
  const Finder find = finder();
  return find != nullptr ? find() : nullptr;
}

void OrbitCamera::ToggleAllowOrbiter(bool allow) {
  if (engine::Application::isVR()) return;
  if (OrbitCamera* camera = Find()) camera->OrbitAllowed(allow);
}

}  // namespace Quorvanta::InteractionSystem
