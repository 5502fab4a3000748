#pragma once

#include <string>
#include <vector>

#include "core/SingletonComponent.h"
#include "engine/core/Ref.h"

namespace Quorvanta::InteractionSystem {

class ActionBounds;
class ActionObject;

// The scene's controller of scenario steps. So far it keeps the bounds list: every
// ActionBounds registers itself at creation, for the life of the scene.
class ActionObjectController : public SingletonComponent<ActionObjectController> {
 public:
  QV_CLONEABLE(ActionObjectController)

  // Static, so that bounds created before the controller (or in a scene without one) are
  // listed too; each world starts it empty.
  static std::vector<engine::Ref<ActionBounds>>& existingActionbounds();
  // The action objects found by the last scan, in scene order.
  static std::vector<engine::Ref<ActionObject>>& actionObjects();
  // Rescans the loaded scenes for action objects (active or not).
  static void FindAllActionObjects();
  // The first scanned action object whose id matches, ignoring case; no rescan.
  static ActionObject* FindActionByID(const std::string& id);
  // The first whose id is exactly `id`, rescanning once when none is found.
  static ActionObject* GetActionObjectById(const std::string& id);
};

}  // namespace Quorvanta::InteractionSystem
