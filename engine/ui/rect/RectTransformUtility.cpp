/*
 * Converts between screen points and a rectangle's plane in a chain: the hit test uses the local
 * point, which comes from the world point, which comes from a ray. A miss at any stage returns
 * false up the chain, with the output point left at zero.
 */
#include "engine/ui/rect/RectTransformUtility.h"

#include "engine/math/Plane.h"
#include "engine/render/Camera.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine::RectTransformUtility {

Ray ScreenPointToRay(const Camera* camera, const Vector2& screenPoint) {
  if (camera) return camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f));
  // Starts 100 units before z = 0, so an unrotated rectangle at z = 0 is met at distance 100.
  return Ray(Vector3(screenPoint.x, screenPoint.y, -100.0f), Vector3::forward);
}

bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                        const Camera* camera, Vector3& worldPoint) {
  worldPoint = Vector3::zero;
  if (!rect) return false;
  // Must come before the pose is read: rotation and position do not reconcile the anchored
  // positions of the rectangle and its ancestors.
  rect->ForceUpdateRectTransforms();
  const Plane plane(rect->rotation() * Vector3::back, rect->position());
  const Ray ray = ScreenPointToRay(camera, screenPoint);
  float distance = 0.0f;
  if (!plane.Raycast(ray, distance)) return false;
  worldPoint = ray.GetPoint(distance);
  return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                        const Camera* camera, Vector2& localPoint) {
  localPoint = Vector2::zero;
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  const Vector3 local = rect->InverseTransformPoint(world);
  localPoint = Vector2(local.x, local.y);
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                  const Camera* camera) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
  // Both sides are relative to the pivot, so they compare directly.
  return rect->rect().Contains(local);
}

Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
  if (!camera) return Vector2(worldPoint.x, worldPoint.y);
  const Vector3 p = camera->WorldToScreenPoint(worldPoint);
  return Vector2(p.x, p.y);
}

}  // namespace engine::RectTransformUtility
