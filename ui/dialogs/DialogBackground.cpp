/*
 * Passes pointer clicks on a dialog's background to its animator and switches its own object off
 * in Start under VR.
 */
#include "ui/dialogs/DialogBackground.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(DialogBackground) {
  engine::RegisterClass<DialogBackground>("Quorvanta.UI.DialogBackground", kSystemModule, registry);
}

void DialogBackground::Start() {
  if (engine::Application::isVR()) sceneObject()->SetActive(false);
}

void DialogBackground::OnPointerClick(engine::PointerEventData&) {
  // Without an animator the click is dropped.
  if (m_DialogAnimator) m_DialogAnimator->OnBackgroundClick();
}

}  // namespace Quorvanta::UI
