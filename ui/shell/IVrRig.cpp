/*
 * Reaches the VR rig through an installed function pointer, so callers need not know its class,
 * and keeps the teleport callbacks per world.
 */
#include "ui/shell/IVrRig.h"

#include "engine/runtime/PerWorld.h"

namespace Quorvanta::UI {

namespace {
engine::PerWorld<std::deque<engine::Delegate<>>> afterTeleport;
}

IVrRig::Finder& IVrRig::finder() {
  // Being local, it is initialised on first use, so a finder can be installed during static
  // initialisation.
  static Finder installed = nullptr;
  return installed;
}

IVrRig* IVrRig::Find() {
  const Finder find = finder();
  return find != nullptr ? find() : nullptr;
}

std::deque<engine::Delegate<>>& IVrRig::OnTeleportCallbacks() {
  return afterTeleport.Get();
}

}  // namespace Quorvanta::UI
