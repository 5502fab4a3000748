#include "interaction/InteractionManager.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/PerWorld.h"

namespace Quorvanta::InteractionSystem {

QV_REGISTER_TYPES(InteractionManager) {
  engine::RegisterClass<InteractionManager>("Quorvanta.InteractionSystem.InteractionManager",
                                            kSystemModule, registry);
}

namespace {
struct State {
  InteractionManager::Registry interactables;
  std::vector<std::shared_ptr<InteractionDevice>> inputs;
  bool isTouch = false;
};
engine::PerWorld<State> state;
}  // namespace

InteractionManager::Registry& InteractionManager::interactables() {
  return state->interactables;
}

std::vector<std::shared_ptr<InteractionDevice>>& InteractionManager::inputs() {
  return state->inputs;
}

bool& InteractionManager::isTouch() {
  return state->isTouch;
}

void InteractionManager::ClearInteractions() {
  state->interactables.clear();
  // A snapshot: a device's set-up may add or remove devices.
  const std::vector<std::shared_ptr<InteractionDevice>> devices = state->inputs;
  for (const auto& device : devices) {
    if (device == nullptr) continue;
    device->Setup();
    if (device->isVRController()) device->ResetHand();
  }
  // The outlines are reset here once the outline highlighter exists.
}

}  // namespace Quorvanta::InteractionSystem
