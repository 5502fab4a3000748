#include "ui/controls/ControlFocus.h"

#include <string>

#include "core/EventManager.h"
#include "engine/core/SceneObject.h"
#include "ui/dialogs/KeyboardFocus.h"

namespace Quorvanta::UI {

void ControlFocus::Report(engine::SceneObject* control, bool focused) {
  if (control == nullptr) return;
  // The focus holder also tells the walking controller, so typing does not walk the rig.
  if (focused) {
    KeyboardFocus::Gain(control);
  } else {
    KeyboardFocus::Lose(control);
  }
  EventManager* events = EventManager::Instance();
  if (events == nullptr) return;
  events->TriggerEvent(std::to_string(control->GetInstanceID()), focused ? kGained : kLost);
}

}  // namespace Quorvanta::UI
