#include "ui/controls/ControlFocus.h"

#include <string>

#include "core/EventManager.h"
#include "engine/core/SceneObject.h"
#include "navigation/FirstPersonController.h"
#include "ui/dialogs/KeyboardFocus.h"

namespace Quorvanta::UI {

namespace {
// Hands the focus to the walking controller through its focus members; a controller
// built without them has nothing to stop.
template <class Controller>
void TellWalkingController(Controller* controller, engine::SceneObject* control, bool focused) {
  if constexpr (requires {
                  controller->hasControlFocus = control;
                  controller->loseControlFocus(control);
                }) {
    if (focused) {
      controller->hasControlFocus = control;
    } else {
      controller->loseControlFocus(control);
    }
  }
}
}  // namespace

void ControlFocus::Report(engine::SceneObject* control, bool focused) {
  if (control == nullptr) return;
  if (focused) {
    KeyboardFocus::Gain(control);
  } else {
    KeyboardFocus::Lose(control);
  }
  if (auto* walker = ViewHandling::FirstPersonController::Instance())
    TellWalkingController(walker, control, focused);
  EventManager* events = EventManager::Instance();
  if (events == nullptr) return;
  events->TriggerEvent(std::to_string(control->GetInstanceID()), focused ? kGained : kLost);
}

}  // namespace Quorvanta::UI
