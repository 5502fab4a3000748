/*
 * Converts between where an object stands and where it sits on a wall. Initialize turns the
 * object's transform into a fraction along the bottom segment, two offsets and a rotation; refresh
 * computes the transform from them again, using the wall's corners as they are then. refresh finds
 * the wall through getSurface, from the cache, id and model that setSurface fills.
 */
#include "house/WallItem.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "house/Corner.h"
#include "house/HouseUtility.h"
#include "house/IModHouseModel.h"
#include "house/Segment.h"
#include "house/Surface.h"

namespace Quorvanta::House {

void WallItem::setSurface(Surface& surface) {
  myModel = surface.myModel;
  mySurface = surface.shared_from_this();
  surfaceID = surface.UID;
}

std::shared_ptr<Surface> WallItem::getSurface() {
  // A cached surface with UID 0 is not used; the model is asked again by id, so myModel must be
  // set.
  if (mySurface && mySurface->UID != 0) return mySurface;
  mySurface = myModel->getSurfaceByID(surfaceID);
  return mySurface;
}

engine::Vector3 WallItem::getBasePosition() {
  Segment& bottom = *getSurface()->getBottomSegment();
  const engine::Vector3 s = bottom.getStartCorner()->position;
  const engine::Vector3 e = bottom.getEndCorner()->position;
  // Clamped, so a placement of 1.2 still lands on the end corner.
  return s + (e - s) * engine::Mathf::Clamp01(wallPlacement);
}

void WallItem::refresh() {
  engine::SceneObject* item = myItem.get();
  if (item == nullptr) return;
  std::shared_ptr<Surface> surface = getSurface();
  const engine::Vector3 normal = surface->getNormal();
  engine::Transform* transform = item->transform();
  transform->localPosition(getBasePosition() + normal * localOffset.x +
                           engine::Vector3::up * localOffset.y);
  // Facing comes before Rotate because RotationOffset is relative to the normal.
  transform->forward(normal);
  transform->Rotate(RotationOffset);
}

void WallItem::Initialize(Surface& source) {
  engine::SceneObject* item = myItem.get();
  if (item == nullptr) return;
  setSurface(source);
  Segment& bottom = *source.getBottomSegment();
  const engine::Vector3 s = bottom.getStartCorner()->position;
  const engine::Vector3 e = bottom.getEndCorner()->position;
  const engine::Vector3 p = item->transform()->localPosition();
  const engine::Vector3 c = HouseUtility::ClosestPointOnLine(s, e, p);
  if (c.x - s.x != e.x - s.x) {
    wallPlacement = (c.x - s.x) / (e.x - s.x);
  } else if (c.y - s.y != e.y - s.y) {
    wallPlacement = (c.y - s.y) / (e.y - s.y);
  } else if (c.z - s.z != e.z - s.z) {
    wallPlacement = (c.z - s.z) / (e.z - s.z);
  }
  // Both offsets are measured from c: p = (1, 2, 0.3) and c = (1, 0, 0) give y = 2, then x = 0.3
  // once the height is taken out.
  localOffset.y = p.y - c.y;
  localOffset.x = engine::Vector3::Distance(p, c + engine::Vector3::up * localOffset.y);
  RotationOffset =
      engine::Quaternion::FromToRotation(source.getNormal(), item->transform()->forward())
          .eulerAngles();
}

engine::BoxCollider* WallItem::cutoutCollider() const {
  engine::SceneObject* item = myItem.get();
  if (item == nullptr) return nullptr;
  if (auto* own = item->GetComponent<engine::BoxCollider>()) return own;
  return item->GetComponentInChildren<engine::BoxCollider>(true);
}

}  // namespace Quorvanta::House
