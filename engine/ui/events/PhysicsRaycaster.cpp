/*
 * Casts the pointer's ray from the camera on the same object into the physics world and appends a
 * result per collider hit. Without an enabled camera, or with the pointer outside its viewport,
 * the list is left untouched.
 */
#include "engine/ui/events/PhysicsRaycaster.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"

namespace engine {

Camera* PhysicsRaycaster::eventCamera() const {
  return GetComponent<Camera>();
}

void PhysicsRaycaster::Raycast(const PointerEventData& eventData,
                               std::vector<RaycastResult>& results) {
  Camera* camera = eventCamera();
  if (camera == nullptr || !camera->isActiveAndEnabled()) return;
  const Vector3 screen(eventData.position.x, eventData.position.y, 0.0f);
  if (!camera->pixelRect().Contains(eventData.position)) return;
  const Ray ray = camera->ScreenPointToRay(screen);
  // A layer must be set in both masks: 0110 and 0011 leave only 0010.
  const int32_t mask = camera->cullingMask & eventMask.value;
  // The reach is the depth between the clip planes, so planes at 1 and 100 give 99.
  const float length = camera->farClipPlane - camera->nearClipPlane;
  for (const RaycastHit& hit : Physics::RaycastAll(ray, length, mask)) {
    Collider* collider = hit.collider();
    if (collider == nullptr) continue;
    RaycastResult result;
    result.gameObject = collider->sceneObject();
    result.module = this;
    result.distance = hit.distance;
    result.index = static_cast<float>(results.size());
    result.worldPosition = hit.point;
    result.worldNormal = hit.normal;
    result.screenPosition = eventData.position;
    results.push_back(std::move(result));
  }
}

}  // namespace engine
