#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace engine::detail {

// A trigger volume touching another collider, as of the last fixed step.
struct TriggerContact {
  Ref<Collider> trigger;
  Ref<Collider> other;
  int32_t triggerId = 0;
  int32_t otherId = 0;
};

// Physics state of one world: settings, the layer collision matrix, ignored pairs and the
// trigger contacts. A world reset (Engine::Reset) starts a fresh one.
struct PhysicsSettings {
  bool queriesHitTriggers = true;
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  // Bit j of entry i: layers i and j do not collide.
  std::array<uint32_t, 32> ignoredLayers{};
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> ignoredPairs;
  std::vector<TriggerContact> contacts;
};

// Every collider and rigid body in existence (of any world), in creation order, and the
// fixed-step service that moves bodies and reports trigger contacts.
class PhysicsWorld {
 public:
  static void Add(Collider* collider);
  static void Remove(Collider* collider);
  static void Add(Rigidbody* body);
  static void Remove(Rigidbody* body);
  static const std::vector<Collider*>& colliders();

  static PhysicsSettings& settings();
  // True when the layer matrix or an ignored pair keeps the two apart.
  static bool IgnoresCollision(const Collider& a, const Collider& b);

  // One fixed step: moves non-kinematic bodies, then reports trigger contacts.
  static void Step(float deltaTime);
};

}  // namespace engine::detail
