#pragma once

#include <tsl/ordered_map.h>

#include <memory>
#include <string>
#include <vector>

#include "core/SingletonComponent.h"
#include "interaction/InteractionDevice.h"

namespace Quorvanta::InteractionSystem {

class IInteractable;

// The place where input devices live and interactables announce themselves, grouped by
// their snap filter. The registry and the device list are static: they work before any
// manager exists, and each engine world starts them afresh.
class InteractionManager : public AutoGenerateSingleton<InteractionManager> {
 public:
  QV_CLONEABLE(InteractionManager)

  using Registry = tsl::ordered_map<std::string, std::vector<IInteractable*>>;

  // Snap filter to the interactables registered under it, in registration order.
  static Registry& interactables();
  // The devices, run in list order.
  static std::vector<std::shared_ptr<InteractionDevice>>& inputs();
  // The pointer is a touch screen; the loader sets it from its tablet mode after a load.
  static bool& isTouch();

  // Forgets every registered interactable and sets every device up again (tracked
  // controllers also get their hands reset). Called before a scene is loaded and when a
  // scenario is left.
  static void ClearInteractions();
};

}  // namespace Quorvanta::InteractionSystem
