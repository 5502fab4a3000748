#pragma once

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ColliderSetting.h"
#include "engine/physics/Shape.h"
#include "engine/physics/ShapeKey.h"

namespace engine {

class Rigidbody;
struct RaycastHit;

// A solid or trigger volume of a scene object, in the object's space: position, rotation
// and (lossy) scale of its transform apply. Only enabled colliders on objects active in the
// hierarchy take part in queries, trigger contacts and character moves. A trigger volume
// is reported to queries as the trigger setting says and never blocks a character.
class Collider : public Component {
 public:
  ~Collider() override;

  bool enabled() const { return enabled_; }
  void enabled(bool value);
  ColliderSetting<bool> isTrigger = false;

  // The world axis-aligned box around the collider (an empty box at the object's position
  // when there is nothing to bound).
  Bounds bounds() const;
  // `position` itself when inside the collider, else the collider's nearest point.
  Vector3 ClosestPoint(const Vector3& position) const;
  Vector3 ClosestPointOnBounds(const Vector3& position) const;
  // The rigid body on this object or its nearest ancestor that has one, or null.
  Rigidbody* attachedRigidbody() const;
  // Casts the ray against this collider alone, whatever its layer and trigger flag; false
  // when the collider does not take part (disabled or inactive), or the ray misses within
  // `maxDistance` or starts inside.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

  // Enabled, attached to a living object that is active in the hierarchy.
  bool takesPart() const;
  // The world geometry for the physics queries.
  virtual detail::Shape worldShape() const = 0;
  // The world shape and its bounds for queries, rebuilt only when what the shape is made
  // from (transform pose, collider settings) differs from the last call. The pose is read
  // again only after some transform's pose changed.
  struct CachedShape {
    detail::Shape shape;
    Bounds bounds;
  };
  const CachedShape& cachedShape() const;

 protected:
  Collider();
  Collider(const Collider& other);

  // Fills `key` with every collider setting worldShape() reads (the transform's pose is
  // keyed apart); false for a shape that is rebuilt on each call.
  virtual bool MakeShapeKey(detail::ShapeKey& key) const;

 private:
  bool enabled_ = true;
  // Never copied with the collider.
  struct ShapeCache {
    ShapeCache() = default;
    ShapeCache(const ShapeCache&) {}
    ShapeCache& operator=(const ShapeCache&) {
      valid = false;
      return *this;
    }
    detail::ShapeKey settings;
    detail::ShapeKey pose;
    uint64_t epoch = 0;  // detail::PoseEpochCounter() when `pose` was last read
    CachedShape value;
    bool valid = false;
  };
  mutable ShapeCache cache_;
};

}  // namespace engine
