/*
 * Keeps one maker for the whole program: Install replaces it and Make calls it.
 */
#include "ui/controls/VrPointerTarget.h"

#include <utility>

#include "engine/runtime/Application.h"

namespace Quorvanta::UI {

namespace {
VrPointerTarget::Maker& Installed() {
  // Built on first use, so Install works even during static initialisation.
  static VrPointerTarget::Maker maker;
  return maker;
}
}  // namespace

void VrPointerTarget::Install(Maker maker) {
  Installed() = std::move(maker);
}

void VrPointerTarget::Make(engine::SceneObject* object) {
  if (object == nullptr || !engine::Application::isVR() || !Installed()) return;
  Installed()(*object);
}

}  // namespace Quorvanta::UI
