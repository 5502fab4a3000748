#include "interaction/ActionObjectController.h"

#include "engine/runtime/PerWorld.h"
#include "interaction/ActionBounds.h"

namespace Quorvanta::InteractionSystem {

namespace {
engine::PerWorld<std::vector<engine::Ref<ActionBounds>>> bounds;
}

std::vector<engine::Ref<ActionBounds>>& ActionObjectController::existingActionbounds() {
  return bounds.Get();
}

}  // namespace Quorvanta::InteractionSystem
