#pragma once

#include <vector>

#include "core/SingletonComponent.h"
#include "engine/core/Ref.h"

namespace Quorvanta::InteractionSystem {

class ActionBounds;

// The scene's controller of scenario steps. So far it keeps the bounds list: every
// ActionBounds registers itself at creation, for the life of the scene.
class ActionObjectController : public SingletonComponent<ActionObjectController> {
 public:
  QV_CLONEABLE(ActionObjectController)

  // Static, so that bounds created before the controller (or in a scene without one) are
  // listed too; each world starts it empty.
  static std::vector<engine::Ref<ActionBounds>>& existingActionbounds();
};

}  // namespace Quorvanta::InteractionSystem
