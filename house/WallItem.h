#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class BoxCollider;
class SceneObject;
}  // namespace engine

namespace Quorvanta::House {

class IModHouseModel;
class Surface;

// A window or door object placed in a wall; with `isCutout` it cuts an opening sized by
// its box collider.
class WallItem {
 public:
  int32_t UID = 0;
  // Along the wall's bottom segment: 0 at its start corner, 1 at its end corner.
  float wallPlacement = 0.0f;
  // Euler angles (degrees) relative to facing along the wall normal.
  engine::Vector3 RotationOffset;
  // x: off the wall line along its normal; y: above the bottom segment.
  engine::Vector2 localOffset;
  engine::Ref<engine::SceneObject> myItem;
  // Cache of the wall; never stored.
  std::shared_ptr<Surface> mySurface;
  bool isCutout = true;
  engine::Vector2 Insets{1.0f, 1.0f};
  engine::Ref<IModHouseModel> myModel;
  int32_t surfaceID = 0;

  void setSurface(Surface& surface);
  std::shared_ptr<Surface> getSurface();
  engine::Vector3 getBasePosition();
  // Places the object on the wall from the record.
  void refresh();
  // Derives the record from where the object stands on `source`.
  void Initialize(Surface& source);
  // The box collider that sizes the opening: on the object, else the first among its
  // children; null without an object.
  engine::BoxCollider* cutoutCollider() const;
};

}  // namespace Quorvanta::House
