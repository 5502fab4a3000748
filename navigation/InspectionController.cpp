/*
 * Collects the inspection targets that register themselves, each once, and passes the controller's
 * references through a remap.
 */
#include "navigation/InspectionController.h"

#include <algorithm>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::ViewHandling {

QV_REGISTER_TYPES(InspectionController) {
  engine::RegisterClass<InspectionController>("Quorvanta.ViewHandling.InspectionController",
                                              kSystemModule, registry);
}

void InspectionController::RegisterTarget(InspectionTarget* target) {
  if (target == nullptr) return;
  // Compares the object itself, not its name, so two targets may share a name, while registering
  // one again keeps its first place in the list, which is also the teleport menu's order.
  const bool known = std::any_of(targets.begin(), targets.end(),
                                 [target](const auto& entry) { return entry.get() == target; });
  if (!known) targets.emplace_back(target);
}

void InspectionController::RemapRefs(const engine::RefRemap& remap) {
  for (auto& target : targets)
    remap(target);
  remap(_inspectorObject);
}

}  // namespace Quorvanta::ViewHandling
