#pragma once

#include "engine/core/Signal.h"

namespace Quorvanta::UI {

class MaterialDialog;

// What the dialogs tell their watchers (the terminal's presenter of dialogs), so that none
// has to look for dialogs every frame.
class DialogEvents {
 public:
  // Raised when a dialog is shown (`MaterialDialog::Show`), before its show animation.
  static engine::Signal<MaterialDialog*>& shown();
};

}  // namespace Quorvanta::UI
