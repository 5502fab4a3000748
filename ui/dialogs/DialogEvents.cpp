/*
 * Provides the single signal for shown dialogs, made on first use and never destroyed.
 */
#include "ui/dialogs/DialogEvents.h"

namespace Quorvanta::UI {

engine::Signal<MaterialDialog*>& DialogEvents::shown() {
  static auto* signal = new engine::Signal<MaterialDialog*>();
  return *signal;
}

}  // namespace Quorvanta::UI
