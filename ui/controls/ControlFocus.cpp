#include "ui/controls/ControlFocus.h"

#include <string>

#include "core/EventManager.h"
#include "engine/core/SceneObject.h"
#include "navigation/inspection/FirstPersonController.h"
#include "ui/dialogs/KeyboardFocus.h"

namespace Quorvanta::UI {

void ControlFocus::Report(engine::SceneObject* control, bool focused) {
  if (control == nullptr) return;
  if (focused) {
    KeyboardFocus::Gain(control);
  } else {
    KeyboardFocus::Lose(control);
  }
  // Typing into the control must not walk the rig.
  if (auto* walker = ViewHandling::FirstPersonController::Instance()) {
    if (focused) {
      walker->setKeyBoardFocus(control);
    } else {
      walker->loseKeyboardFocus(control);
    }
  }
  EventManager* events = EventManager::Instance();
  if (events == nullptr) return;
  events->TriggerEvent(std::to_string(control->GetInstanceID()), focused ? kGained : kLost);
}

}  // namespace Quorvanta::UI
