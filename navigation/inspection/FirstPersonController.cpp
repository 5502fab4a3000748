#include "navigation/inspection/FirstPersonController.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::ViewHandling {

QV_REGISTER_TYPES(FirstPersonController) {
  engine::RegisterClass<FirstPersonController>("Quorvanta.ViewHandling.FirstPersonController",
                                               kSystemModule, registry)
      .Field("m_IsWalking", &FirstPersonController::m_IsWalking)
      .Field("m_WalkSpeed", &FirstPersonController::m_WalkSpeed)
      .Field("m_RunSpeed", &FirstPersonController::m_RunSpeed)
      .Field("m_GravityMultiplier", &FirstPersonController::m_GravityMultiplier);
}

void FirstPersonController::loseKeyboardFocus(engine::SceneObject* focused) {
  if (focused == nullptr || hasKeyboardFocus.get() == focused) hasKeyboardFocus.reset();
}

bool FirstPersonController::keyboardFocusBlocks() const {
  const engine::SceneObject* focused = hasKeyboardFocus.get();
  return focused != nullptr && focused->activeInHierarchy();
}

}  // namespace Quorvanta::ViewHandling
