#include "engine/physics/Collider.h"

#include <unordered_map>

#include "engine/core/HierarchyEpoch.h"
#include "engine/core/PoseEpoch.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/ColliderIndex.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeQueries.h"

namespace engine {

Collider::Collider() {
  detail::PhysicsWorld::Add(this);
}

Collider::Collider(const Collider& other)
    : Component(other), isTrigger(other.isTrigger), enabled_(other.enabled_) {
  detail::PhysicsWorld::Add(this);
}

Collider::~Collider() {
  detail::PhysicsWorld::Remove(this);
}

void Collider::enabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  detail::ColliderIndex::Switched(this, value);
}

bool Collider::takesPart() const {
  const SceneObject* object = sceneObject();
  return enabled_ && alive() && object && object->alive() && object->activeInHierarchy();
}

bool Collider::MakeShapeKey(detail::ShapeKey&) const {
  return false;
}

namespace {

// Every world value of the transform a collider's shape is made from.
void MakePoseKey(const Transform& t, detail::ShapeKey& key) {
  key.Add(t.localToWorldMatrix());
  key.Add(t.rotation());
  key.Add(t.lossyScale());
  key.Add(t.position());
}

}  // namespace

const Collider::CachedShape& Collider::cachedShape() const {
  const Transform* t = transform();
  detail::ShapeKey settings;
  const bool keyed = t && MakeShapeKey(settings);
  if (keyed && cache_.valid && settings == cache_.settings) {
    const uint64_t epoch = detail::PoseEpochCounter();
    if (epoch == cache_.epoch) return cache_.value;
    // Some transform moved: this one only matters if its own world pose differs.
    detail::ShapeKey pose;
    MakePoseKey(*t, pose);
    if (pose == cache_.pose) {
      cache_.epoch = epoch;
      return cache_.value;
    }
  }
  cache_.value.shape = worldShape();
  cache_.value.bounds = cache_.value.shape.bounds();
  cache_.valid = keyed;
  if (keyed) {
    cache_.settings = settings;
    cache_.pose = detail::ShapeKey();
    MakePoseKey(*t, cache_.pose);
    cache_.epoch = detail::PoseEpochCounter();
  }
  return cache_.value;
}

Bounds Collider::bounds() const {
  if (!transform()) return Bounds();
  return worldShape().bounds();
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
  if (!transform()) return position;
  return detail::ClosestPointOnShape(worldShape(), position);
}

Vector3 Collider::ClosestPointOnBounds(const Vector3& position) const {
  return bounds().ClosestPoint(position);
}

namespace {

// Each collider's body, found once and kept while the hierarchy count stands: the answer
// changes only when a component is added or removed, an object moves to another parent or a
// destruction finishes, and each of those bumps the count. Trigger steps ask for every
// contact's body in every fixed step.
struct BodyLookups {
  uint64_t epoch = 0;
  std::unordered_map<const Collider*, Rigidbody*> found;
};

// Never freed: colliders of the last world are destroyed after static destructors run.
BodyLookups& Lookups() {
  static auto* lookups = new BodyLookups();
  return *lookups;
}

}  // namespace

Rigidbody* Collider::attachedRigidbody() const {
  BodyLookups& lookups = Lookups();
  const uint64_t epoch = detail::HierarchyEpochCounter();
  if (lookups.epoch != epoch) {
    lookups.found.clear();
    lookups.epoch = epoch;
  }
  const auto [entry, added] = lookups.found.try_emplace(this, nullptr);
  if (added) {
    const SceneObject* object = sceneObject();
    entry->second = object ? object->GetComponentInParent<Rigidbody>(true) : nullptr;
  }
  return entry->second;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  if (!takesPart() || !(maxDistance >= 0.0f)) return false;
  const Vector3 dir = ray.direction.normalized();
  if (dir == Vector3::zero) return false;
  detail::ShapeHit found;
  if (!detail::RayShape(worldShape(), ray.origin, dir, maxDistance, found)) return false;
  hit.point = found.point;
  hit.normal = found.normal;
  hit.distance = found.distance;
  hit.triangleIndex = found.triangleIndex;
  hit.collider(const_cast<Collider*>(this));
  return true;
}

}  // namespace engine
