/*
 * Creates the notification signal on first use and never destroys it, so it stays valid during
 * static destruction.
 */
#include "resource_ui/notifications/NotificationEvents.h"

namespace Quorvanta::UI::ResourceUI {

engine::Signal<ResourceNotificationWindowView*>& NotificationEvents::shown() {
  static auto* signal = new engine::Signal<ResourceNotificationWindowView*>();
  return *signal;
}

}  // namespace Quorvanta::UI::ResourceUI
