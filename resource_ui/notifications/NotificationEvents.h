#pragma once

#include "engine/core/Signal.h"

namespace Quorvanta::UI::ResourceUI {

class ResourceNotificationWindowView;

// What notifications tell their watchers (the terminal's presenter), so that none has to
// look for notification views every frame.
class NotificationEvents {
 public:
  // Raised each time a notification is shown (its show count has just grown).
  static engine::Signal<ResourceNotificationWindowView*>& shown();
};

}  // namespace Quorvanta::UI::ResourceUI
