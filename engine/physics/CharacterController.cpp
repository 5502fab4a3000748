#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsListeners.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/runtime/Time.h"

namespace engine {

namespace {

using detail::Shape;
using detail::SweepHit;

bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct Solid {
  Collider* collider;
  Shape shape;
  Bounds bounds;
};

struct Contact {
  Collider* collider;
  Vector3 point;
  Vector3 normal;
  float travelled;
};

// Steps higher than this world height are not climbed.
struct StepLimit {
  float top;
  bool Exceeds(const detail::SweepHit& hit) const { return hit.edge && hit.point.y > top + 1e-4f; }
};

enum class Pass { Up, Side, Down };

struct PassResult {
  bool hit = false;
  bool walkableLanding = false;
  bool tooHigh = false;  // landed on an edge above the step limit
  bool steep = false;    // met a surface too steep to stand on
  Vector3 lastNormal;
};

// Removes from `v` what goes into the planes; along the crease when two planes meet; zero
// when no direction is left.
Vector3 ClipToPlanes(const Vector3& v, const std::vector<Vector3>& planes) {
  for (size_t i = 0; i < planes.size(); ++i) {
    const float into = Vector3::Dot(v, planes[i]);
    const Vector3 clipped = into < 0.0f ? v - planes[i] * into : v;
    bool valid = true;
    for (size_t j = 0; j < planes.size() && valid; ++j) {
      if (j != i && Vector3::Dot(clipped, planes[j]) < -1e-6f) valid = false;
    }
    if (valid) return clipped;
  }
  if (planes.size() == 2) {
    const Vector3 crease = Vector3::Cross(planes[0], planes[1]).normalized();
    return crease * Vector3::Dot(crease, v);
  }
  return Vector3::zero;
}

// One move of a controller's capsule through the solids around it.
class Mover {
 public:
  Mover(std::vector<Solid> solids, const Vector3& halfSegment, float radius, float walkableCos,
        StepLimit step)
      : solids_(std::move(solids)),
        halfSegment_(halfSegment),
        radius_(radius),
        walkableCos_(walkableCos),
        step_(step) {}

  std::vector<Contact> contacts;

  bool Walkable(const Vector3& normal) const { return normal.y >= walkableCos_ - 1e-4f; }

  // Moves the capsule centre `c` by `motion`, sliding along what it meets.
  PassResult Slide(Vector3& c, const Vector3& motion, Pass pass) {
    PassResult result;
    std::vector<Vector3> planes;
    Vector3 remaining = motion;
    float travelled = 0.0f;
    for (int iteration = 0; iteration < 5; ++iteration) {
      const float length = remaining.magnitude();
      if (length < 1e-6f) break;
      SweepHit hit;
      Collider* who = nullptr;
      if (!FirstHit(c, remaining, hit, who)) {
        c += remaining;
        break;
      }
      c += remaining * hit.fraction;
      travelled += length * hit.fraction;
      contacts.push_back({who, hit.point, hit.normal, travelled});
      result.hit = true;
      result.lastNormal = hit.normal;
      remaining *= 1.0f - hit.fraction;

      const bool walkable = Walkable(hit.normal);
      result.steep = result.steep || !walkable;
      if (pass == Pass::Up) break;
      if (pass == Pass::Down && walkable) {
        result.walkableLanding = true;
        result.tooHigh = step_.Exceeds(hit);
        break;
      }
      Vector3 plane = hit.normal;
      // The rounded foot meets an edge with a slanted normal; an edge above the step limit
      // is a wall, not a slope.
      if (pass == Pass::Side && (!walkable || step_.Exceeds(hit))) {
        // Too steep to climb: slide along it as along a wall.
        const Vector3 flat = Vector3(plane.x, 0.0f, plane.z).normalized();
        if (!(flat == Vector3::zero)) plane = flat;
      }
      if (planes.size() == 3) planes.erase(planes.begin());
      planes.push_back(plane);
      remaining = ClipToPlanes(remaining, planes);
      if (pass == Pass::Side && Vector3::Dot(remaining, motion) <= 0.0f) break;
    }
    return result;
  }

 private:
  bool FirstHit(const Vector3& c, const Vector3& motion, SweepHit& best, Collider*& who) const {
    const Vector3 p = c - halfSegment_;
    const Vector3 q = c + halfSegment_;
    Bounds reach;
    reach.SetMinMax(Vector3::Min(p, q), Vector3::Max(p, q));
    Bounds end = reach;
    end.center += motion;
    reach.Encapsulate(end);
    reach.Expand(2.0f * (radius_ + detail::kContactTolerance));
    // Of contacts at the same moment, the one most like ground wins: standing on the floor
    // against a step's edge, the floor holds the controller.
    const float same = 1e-4f / std::max(motion.magnitude(), 1e-6f);
    bool found = false;
    for (const Solid& s : solids_) {
      if (!reach.Intersects(s.bounds)) continue;
      SweepHit hit;
      if (!detail::SweepCapsule(s.shape, p, q, radius_, motion, hit)) continue;
      const bool earlier = hit.fraction < best.fraction - same;
      const bool together = std::fabs(hit.fraction - best.fraction) <= same;
      if (!found || earlier || (together && hit.normal.y > best.normal.y)) {
        best = hit;
        who = s.collider;
        found = true;
      }
    }
    return found;
  }

  std::vector<Solid> solids_;
  Vector3 halfSegment_;
  float radius_;
  float walkableCos_;
  StepLimit step_;
};

}  // namespace

detail::Shape CharacterController::worldShape() const {
  Shape shape;
  const Transform* t = transform();
  if (!t) return shape;
  const Vector3 s = t->lossyScale();
  shape.kind = Shape::Kind::Capsule;
  shape.radius = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.z));
  const float h = std::max(std::fabs(height * s.y), 2.0f * shape.radius);
  shape.center = t->position() + Vector3::Scale(center, s);
  const Vector3 half = Vector3::up * (0.5f * h - shape.radius);
  shape.a = shape.center - half;
  shape.b = shape.center + half;
  return shape;
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
  if (!Finite(motion)) {
    Log::Error("CharacterController::Move was given a motion that is not finite", this);
    return CollisionFlags::None;
  }
  if (!takesPart() || motion.magnitude() < minMoveDistance) {
    collisionFlags_ = CollisionFlags::None;
    velocity_ = Vector3::zero;
    return collisionFlags_;
  }
  Transform* self = transform();
  const Shape shape = worldShape();
  const Vector3 start = shape.center;
  const float reach = shape.radius + std::max(skinWidth, 0.0f);

  std::vector<Solid> solids;
  for (Collider* c : detail::PhysicsWorld::colliders()) {
    if (c == this || c->isTrigger || !c->takesPart()) continue;
    if (c->transform()->IsChildOf(self)) continue;
    if (detail::PhysicsWorld::IgnoresCollision(*this, *c)) continue;
    Solid s{c, c->worldShape(), {}};
    s.bounds = s.shape.bounds();
    solids.push_back(std::move(s));
  }
  const float walkableCos = std::cos(Mathf::Clamp(slopeLimit, 0.0f, 180.0f) * Mathf::Deg2Rad);
  const Vector3 halfSegment = (shape.b - shape.a) * 0.5f;
  // The ground under the foot: the capsule's lowest point less the skin.
  const float ground = start.y - halfSegment.y - reach;
  Mover mover(std::move(solids), halfSegment, reach, walkableCos,
              StepLimit{ground + std::max(stepOffset, 0.0f)});

  const float vertical = motion.y;
  const Vector3 side(motion.x, 0.0f, motion.z);
  const bool sideways = side.sqrMagnitude() > 0.0f;

  // Up by the step offset (when moving sideways) and any upward motion, then sideways,
  // then down by what was lifted and any downward motion: steps lower than the offset
  // are climbed on the way.
  auto attempt = [&](float lift, Vector3& c, CollisionFlags& flags) {
    c = start;
    flags = CollisionFlags::None;
    mover.contacts.clear();
    float lifted = 0.0f;
    const float upDistance = lift + std::max(vertical, 0.0f);
    if (upDistance > 0.0f) {
      const float before = c.y;
      const PassResult up = mover.Slide(c, Vector3::up * upDistance, Pass::Up);
      if (up.hit && vertical > 0.0f) flags |= CollisionFlags::Above;
      lifted = std::clamp(c.y - before, 0.0f, lift);
    }
    if (sideways) {
      if (mover.Slide(c, side, Pass::Side).hit) flags |= CollisionFlags::Sides;
    }
    const float downDistance = lifted + std::max(-vertical, 0.0f);
    if (downDistance > 0.0f) {
      const PassResult down = mover.Slide(c, Vector3::down * downDistance, Pass::Down);
      if (down.hit) {
        flags |= down.lastNormal.y > 1e-3f ? CollisionFlags::Below : CollisionFlags::Sides;
        // Coming down from the lift onto something too steep to stand on, or too high: not
        // a step; the move is made again without the lift.
        if (lift > 0.0f && (down.steep || down.tooHigh)) return false;
      }
    }
    return true;
  };

  Vector3 end;
  CollisionFlags flags = CollisionFlags::None;
  const float lift = sideways ? std::max(stepOffset, 0.0f) : 0.0f;
  if (!attempt(lift, end, flags)) attempt(0.0f, end, flags);

  const Vector3 displacement = end - start;
  self->position(self->position() + displacement);
  collisionFlags_ = flags;
  const float dt = Time::deltaTime();
  velocity_ = dt > 0.0f ? displacement / dt : Vector3::zero;

  // Contacts go out once the controller is where the move left it.
  const std::vector<Contact> contacts = std::move(mover.contacts);
  if (!contacts.empty()) {
    std::vector<Ref<Component>> listeners;
    for (Component* c : sceneObject()->components()) {
      if (dynamic_cast<IControllerColliderHitListener*>(c)) listeners.emplace_back(c);
    }
    const Vector3 direction = motion.normalized();
    for (const Contact& contact : contacts) {
      ControllerColliderHit hit;
      hit.point = contact.point;
      hit.normal = contact.normal;
      hit.moveDirection = direction;
      hit.moveLength = contact.travelled;
      hit.controller_ = this;
      hit.collider_ = contact.collider;
      for (const Ref<Component>& ref : listeners) {
        Component* c = ref.get();
        if (!c || !hit.collider() || !alive()) continue;
        Lifecycle::Safely(c, [&] {
          dynamic_cast<IControllerColliderHitListener*>(c)->OnControllerColliderHit(hit);
        });
      }
    }
  }
  return flags;
}

}  // namespace engine
