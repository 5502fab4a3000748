/*
 * Answers ray, sphere cast and overlap queries against the colliders, and reads and writes the
 * shared physics settings. Casts for a single hit meet in Nearest, with RaycastAll beside it: both
 * check the input, ask CastMemo, and failing that run Cast and keep its result. Cast narrows the
 * index's candidates by filter, then by bounds, and only then runs the exact shape test; Overlaps
 * narrows in the same way but keeps nothing. The ignored pairs and layers are stored and read back
 * here, while the queries choose by layer mask and trigger flag alone.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CastMemo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderIndex.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaySlab.h"
#include "engine/physics/ShapeQueries.h"

namespace engine {

namespace {

using detail::PhysicsWorld;
using detail::ShapeHit;

bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Checks a cast's inputs and gives its unit direction.
bool PrepareCast(const Vector3& origin, const Vector3& direction, float maxDistance, Vector3& dir) {
  // The distance test is written as a negation so that NaN is refused along with negative values;
  // infinity passes and means no limit.
  if (!Finite(origin) || !Finite(direction) || !(maxDistance >= 0.0f)) return false;
  dir = direction.normalized();
  // A direction without a usable length normalises to zero and gives the cast nowhere to go. A
  // Linecast between two equal points ends here and reports no hit.
  return !(dir == Vector3::zero);
}

// Which colliders a query takes: its layers and whether triggers count, settled once per
// query.
struct QueryFilter {
  // UseGlobal is turned into a plain flag here, so a change of the global setting counts from the
  // next query on. Any value other than Collide and UseGlobal leaves triggers out.
  QueryFilter(int32_t layerMask, QueryTriggerInteraction query)
      : layers(layerMask),
        triggers(query == QueryTriggerInteraction::Collide ||
                 (query == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers())) {}
  LayerMask layers;
  bool triggers;
};

// The cheap tests (layer, trigger flag) come before the walk up the hierarchy for
// activity, since most colliders of a masked query fail them.
bool Accepts(const Collider& c, const QueryFilter& filter) {
  const SceneObject* object = c.sceneObject();
  if (!object || !c.alive() || !filter.layers.Contains(object->layer())) return false;
  if (c.isTrigger && !filter.triggers) return false;
  return c.takesPart();
}

RaycastHit ToHit(const ShapeHit& found, Collider* collider) {
  RaycastHit hit;
  hit.point = found.point;
  hit.normal = found.normal;
  hit.distance = found.distance;
  hit.triangleIndex = found.triangleIndex;
  hit.collider(collider);
  return hit;
}

// Where the ray enters `box` (0 when it starts inside), or a negative value when it misses.
inline float RayEntry(const Bounds& box, const Vector3& origin, const Vector3& dir) {
  const Vector3 mn = box.min();
  const Vector3 mx = box.max();
  // Starting at 0 cuts off the part of the line behind the origin, and leaves negative values free
  // to mean a miss. For a box from x = 2 to x = 4 and a ray from the origin along +x, the result
  // is 2. The far end is unbounded because Cast compares the entry with its own limit.
  float tNear = 0.0f;
  float tFar = std::numeric_limits<float>::infinity();
  if (!detail::RaySlab(origin.x, dir.x, mn.x, mx.x, tNear, tFar) ||
      !detail::RaySlab(origin.y, dir.y, mn.y, mx.y, tNear, tFar) ||
      !detail::RaySlab(origin.z, dir.z, mn.z, mx.z, tNear, tFar)) {
    return -1.0f;
  }
  return tNear;
}

// Calls `visit(collider, hit)` for every accepted collider the cast meets within
// `maxDistance`; `visit` returns the distance limit for the colliders after it. A sphere
// cast when `radius` > 0.
template <class Visit>
void Cast(const Vector3& origin, const Vector3& dir, float radius, float maxDistance,
          int32_t layerMask, QueryTriggerInteraction query, Visit&& visit) {
  // The limit can shrink as hits come in, but the candidates are gathered once for the full
  // distance, before any hit is known.
  float limit = maxDistance;
  const QueryFilter filter(layerMask, query);
  // The bounds test reads the ray as the Ray type keeps it (its direction normalised again).
  const Ray ray(origin, dir);
  std::vector<Collider*> near;
  detail::ColliderIndex::RayCandidates(ray.origin, ray.direction, radius, maxDistance, near);
  for (Collider* c : near) {
    if (!Accepts(*c, filter)) continue;
    const Collider::CachedShape& cached = c->cachedShape();
    const detail::Shape& shape = cached.shape;
    float entry;
    if (radius > 0.0f) {
      Bounds reach = cached.bounds;
      // The sphere's centre can be up to one radius outside the bounds when it touches the shape.
      // Expand grows the whole size, so twice the radius moves each face out by one: with radius
      // 0.5 the box grows by 1, half on either side.
      reach.Expand(2.0f * radius);
      entry = RayEntry(reach, ray.origin, ray.direction);
    } else {
      entry = RayEntry(cached.bounds, ray.origin, ray.direction);
    }
    // A box entered beyond the limit cannot hold a closer hit. One entered exactly at the limit
    // still goes to the exact test, which decides.
    if (entry < 0.0f || entry > limit) continue;
    ShapeHit found;
    const bool touched = radius > 0.0f
                             ? detail::SphereCastShape(shape, origin, dir, radius, limit, found)
                             : detail::RayShape(shape, origin, dir, limit, found);
    if (touched) limit = visit(c, found);
  }
}

// The key holds the settled trigger flag, not the query value, so an answer kept under UseGlobal
// is not found once the global setting has changed. `all` keeps the single hit of Nearest apart
// from the full list of RaycastAll, whose other arguments may be the same. The direction goes in
// as given, so (0, 0, 1) and (0, 0, 2) make separate keys.
detail::CastMemo::Key KeyOf(const Vector3& origin, const Vector3& direction, float radius,
                            float maxDistance, int32_t layerMask, QueryTriggerInteraction query,
                            bool all) {
  return {origin, direction, radius, maxDistance, layerMask, QueryFilter(layerMask, query).triggers,
          all};
}

// Finds the closest hit for the Raycast, Linecast and SphereCast overloads; radius 0 makes it a
// plain ray. `hitInfo` may be null, and a miss leaves it untouched.
bool Nearest(const Vector3& origin, const Vector3& direction, float radius, RaycastHit* hitInfo,
             float maxDistance, int32_t layerMask, QueryTriggerInteraction query) {
  Vector3 dir;
  if (!PrepareCast(origin, direction, maxDistance, dir)) return false;
  const detail::CastMemo::Key key =
      KeyOf(origin, direction, radius, maxDistance, layerMask, query, false);
  if (const std::vector<RaycastHit>* kept = detail::CastMemo::Find(key)) {
    // An empty list is a remembered miss, as opposed to the null of a cast not kept, so repeated
    // misses skip the search as well.
    if (kept->empty()) return false;
    if (hitInfo) *hitInfo = kept->front();
    return true;
  }
  Collider* best = nullptr;
  ShapeHit bestHit;
  Cast(origin, dir, radius, maxDistance, layerMask, query, [&](Collider* c, const ShapeHit& h) {
    // Equal distances keep the collider found first (created first).
    if (!best || h.distance < bestHit.distance) {
      best = c;
      bestHit = h;
    }
    // The best distance so far becomes the limit for the colliders that follow: after a hit at 12,
    // one whose bounds are entered at 30 is skipped without an exact test.
    return bestHit.distance;
  });
  if (!best) {
    detail::CastMemo::Keep(key, {});
    return false;
  }
  const RaycastHit hit = ToHit(bestHit, best);
  detail::CastMemo::Keep(key, {hit});
  if (hitInfo) *hitInfo = hit;
  return true;
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int32_t layerMask, QueryTriggerInteraction query) {
  return Nearest(origin, direction, 0.0f, nullptr, maxDistance, layerMask, query);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                      float maxDistance, int32_t layerMask, QueryTriggerInteraction query) {
  return Nearest(origin, direction, 0.0f, &hitInfo, maxDistance, layerMask, query);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction query) {
  return Nearest(ray.origin, ray.direction, 0.0f, nullptr, maxDistance, layerMask, query);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction query) {
  return Nearest(ray.origin, ray.direction, 0.0f, &hitInfo, maxDistance, layerMask, query);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask,
                                            QueryTriggerInteraction query) {
  return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, query);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int32_t layerMask,
                                            QueryTriggerInteraction query) {
  std::vector<RaycastHit> hits;
  Vector3 dir;
  if (!PrepareCast(origin, direction, maxDistance, dir)) return hits;
  const detail::CastMemo::Key key =
      KeyOf(origin, direction, 0.0f, maxDistance, layerMask, query, true);
  if (const std::vector<RaycastHit>* kept = detail::CastMemo::Find(key)) return *kept;
  Cast(origin, dir, 0.0f, maxDistance, layerMask, query, [&](Collider* c, const ShapeHit& h) {
    hits.push_back(ToHit(h, c));
    // The limit stays at its full length, unlike in Nearest, so a near hit does not hide those
    // behind it. Each collider gives at most one hit, since Cast visits it once.
    return maxDistance;
  });
  // Cast visits in candidate order, not by distance. The stable sort leaves equal distances in
  // that order, so ties favour the same collider as in Nearest.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
  });
  detail::CastMemo::Keep(key, hits);
  return hits;
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int32_t layerMask,
                       QueryTriggerInteraction query) {
  // The difference gives the direction, and its length is the reach: from (0, 0, 0) to (3, 0, 4)
  // the cast runs 5 units and stops at the end point.
  const Vector3 d = end - start;
  return Nearest(start, d, 0.0f, nullptr, d.magnitude(), layerMask, query);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hitInfo,
                       int32_t layerMask, QueryTriggerInteraction query) {
  const Vector3 d = end - start;
  return Nearest(start, d, 0.0f, &hitInfo, d.magnitude(), layerMask, query);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         RaycastHit& hitInfo, float maxDistance, int32_t layerMask,
                         QueryTriggerInteraction query) {
  // Refuses negative, NaN and infinite radii, which PrepareCast does not see. Zero is allowed and
  // gives the same result as a ray, even sharing its memo entry.
  if (!(radius >= 0.0f) || !std::isfinite(radius)) return false;
  return Nearest(origin, direction, radius, &hitInfo, maxDistance, layerMask, query);
}

bool Physics::SphereCast(const Ray& ray, float radius, float maxDistance, int32_t layerMask,
                         QueryTriggerInteraction query) {
  if (!(radius >= 0.0f) || !std::isfinite(radius)) return false;
  return Nearest(ray.origin, ray.direction, radius, nullptr, maxDistance, layerMask, query);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hitInfo, float maxDistance,
                         int32_t layerMask, QueryTriggerInteraction query) {
  return SphereCast(ray.origin, radius, ray.direction, hitInfo, maxDistance, layerMask, query);
}

namespace {

// Calls `visit` for each accepted collider that overlaps the sphere, until it returns false. This
// differs from Cast, where the returned value is a distance. Input that is not finite, or a
// negative radius, visits nothing.
template <class Visit>
void Overlaps(const Vector3& position, float radius, int32_t layerMask,
              QueryTriggerInteraction query, Visit&& visit) {
  if (!Finite(position) || !(radius >= 0.0f) || !std::isfinite(radius)) return;
  // The query sphere is made into a shape like those of the colliders, so the same bounds and
  // overlap code serves both sides.
  detail::Shape sphere;
  sphere.kind = detail::Shape::Kind::Sphere;
  sphere.center = sphere.a = sphere.b = position;
  sphere.radius = radius;
  const Bounds reach = sphere.bounds();
  const QueryFilter filter(layerMask, query);
  std::vector<Collider*> near;
  detail::ColliderIndex::BoxCandidates(reach, near);
  for (Collider* c : near) {
    if (!Accepts(*c, filter)) continue;
    const Collider::CachedShape& cached = c->cachedShape();
    if (!reach.Intersects(cached.bounds)) continue;
    if (detail::ShapesOverlap(sphere, cached.shape) && !visit(c)) return;
  }
}

}  // namespace

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius,
                                              int32_t layerMask, QueryTriggerInteraction query) {
  std::vector<Collider*> found;
  Overlaps(position, radius, layerMask, query, [&](Collider* c) {
    found.push_back(c);
    return true;
  });
  return found;
}

bool Physics::CheckSphere(const Vector3& position, float radius, int32_t layerMask,
                          QueryTriggerInteraction query) {
  bool any = false;
  Overlaps(position, radius, layerMask, query, [&](Collider*) {
    any = true;
    // One overlap settles the answer, so the walk stops here.
    return false;
  });
  return any;
}

bool Physics::queriesHitTriggers() {
  return PhysicsWorld::settings().queriesHitTriggers;
}

void Physics::queriesHitTriggers(bool value) {
  PhysicsWorld::settings().queriesHitTriggers = value;
}

Vector3 Physics::gravity() {
  return PhysicsWorld::settings().gravity;
}

void Physics::gravity(const Vector3& value) {
  PhysicsWorld::settings().gravity = value;
}

void Physics::IgnoreCollision(Collider* collider1, Collider* collider2, bool ignore) {
  if (!collider1 || !collider2 || !collider1->alive() || !collider2->alive()) {
    Log::Error("Physics::IgnoreCollision needs two living colliders");
    return;
  }
  auto& pairs = PhysicsWorld::settings().ignoredPairs;
  // Any earlier entry for the two, in either order, goes first. A pair is therefore listed at most
  // once however often it is ignored, and with `ignore` false this removal is all the work.
  std::erase_if(pairs, [&](const auto& p) {
    return (p.first == collider1 && p.second == collider2) ||
           (p.first == collider2 && p.second == collider1);
  });
  if (ignore) pairs.emplace_back(collider1, collider2);
}

bool Physics::GetIgnoreCollision(const Collider* collider1, const Collider* collider2) {
  if (!collider1 || !collider2) return false;
  for (const auto& [first, second] : PhysicsWorld::settings().ignoredPairs) {
    if ((first == collider1 && second == collider2) ||
        (first == collider2 && second == collider1)) {
      return true;
    }
  }
  return false;
}

void Physics::IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore) {
  // The layers index the matrix and serve as shift counts into 32-bit rows, so a value outside 0
  // to 31 must not get past this point.
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
    Log::ErrorFormat(
        "Physics::IgnoreLayerCollision: layers must be between 0 and 31, not {0} "
        "and {1}",
        layer1, layer2);
    return;
  }
  auto& matrix = PhysicsWorld::settings().ignoredLayers;
  // Each bit is named after the row it goes into, not the layer it stands for. For layers 3 and 8,
  // row 3 gets bit 8 (0x100) and row 8 gets bit 3 (0x8). Both rows must change together, because
  // GetIgnoreLayerCollision reads only the first layer's row.
  const uint32_t bit1 = 1u << layer2;
  const uint32_t bit2 = 1u << layer1;
  if (ignore) {
    matrix[layer1] |= bit1;
    matrix[layer2] |= bit2;
  } else {
    matrix[layer1] &= ~bit1;
    matrix[layer2] &= ~bit2;
  }
}

bool Physics::GetIgnoreLayerCollision(int32_t layer1, int32_t layer2) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  // The shift binds tighter than the mask, so this moves the bit of `layer2` down to the lowest
  // place and then tests it.
  return (PhysicsWorld::settings().ignoredLayers[layer1] >> layer2 & 1u) != 0;
}

}  // namespace engine
