#include "navigation/inspection/InspectionController.h"

#include <algorithm>
#include <vector>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventSystem.h"
#include "interaction/MouseWrapper.h"
#include "navigation/Helpers.h"

namespace Quorvanta::ViewHandling {

QV_REGISTER_TYPES(InspectionController) {
  engine::RegisterClass<InspectionController>("Quorvanta.ViewHandling.InspectionController",
                                              kSystemModule, registry)
      .Field("AllowOrbiter", &InspectionController::AllowOrbiter);
}

void InspectionController::RegisterTarget(InspectionTarget* target) {
  if (target == nullptr) return;
  const bool known = std::any_of(targets.begin(), targets.end(),
                                 [target](const auto& entry) { return entry.get() == target; });
  if (!known) targets.emplace_back(target);
}

void InspectionController::ToggleAllowOrbiter(bool allow) {
  if (VR::Helpers::isVR()) return;
  if (InspectionController* controller = Instance()) controller->AllowOrbiter = allow;
}

engine::Vector3 InspectionController::initPosition() const {
  const InspectionTarget* target = _inspectorObject.get();
  if (target == nullptr) return transform()->position();
  const engine::Transform* at = target->transform();
  const float distance = std::max(target->StartDistance, target->MinDistance);
  const engine::Quaternion turn =
      engine::Quaternion::Euler(target->StartAngle.x, target->StartAngle.y, 0.0f);
  return at->position() + distance * (turn * at->forward());
}

engine::Vector3 InspectionController::initRotation() const {
  const InspectionTarget* target = _inspectorObject.get();
  if (target == nullptr) return transform()->eulerAngles();
  const engine::Vector3 look = target->transform()->position() - initPosition();
  if (look.sqrMagnitude() == 0.0f) return transform()->eulerAngles();
  return engine::Quaternion::LookRotation(look).eulerAngles();
}

bool InspectionController::isPointerOverUIObject() const {
  engine::EventSystem* events = engine::EventSystem::current();
  if (events == nullptr) return false;
  engine::PointerEventData pointer(events);
  const engine::Vector3 at = InteractionSystem::MouseWrapper::mousePosition();
  pointer.position = engine::Vector2(at.x, at.y);
  std::vector<engine::RaycastResult> hits;
  events->RaycastAll(pointer, hits);
  return std::any_of(hits.begin(), hits.end(),
                     [](const engine::RaycastResult& hit) { return hit.distance <= 0.0f; });
}

void InspectionController::RemapRefs(const engine::RefRemap& remap) {
  for (auto& target : targets)
    remap(target);
  remap(_inspectorObject);
}

}  // namespace Quorvanta::ViewHandling
