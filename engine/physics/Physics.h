#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// World queries and settings. Queries scan every collider that takes part (enabled, on an
// object active in the hierarchy) on a layer of `layerMask`; a trigger counts as
// `queryTriggerInteraction` says (UseGlobal: as `queriesHitTriggers`). Casts report the
// first point where they enter a collider within `maxDistance`: a ray starting inside a
// collider does not see it, nor does a sphere cast starting overlapping it. Equal
// distances go to the collider created first. Directions need not be unit vectors; a
// zero direction, a negative distance or a non-finite input finds nothing.
class Physics {
 public:
  static constexpr int32_t IgnoreRaycastLayer = 1 << 2;
  static constexpr int32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int32_t AllLayers = -1;

  // --- Ray casts
  static bool Raycast(
      const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
      int32_t layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(
      const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
      float maxDistance = Mathf::Infinity, int32_t layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(
      const Ray& ray, float maxDistance = Mathf::Infinity, int32_t layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(
      const Ray& ray, RaycastHit& hitInfo, float maxDistance = Mathf::Infinity,
      int32_t layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
  // Every collider the ray enters, nearest first.
  static std::vector<RaycastHit> RaycastAll(
      const Ray& ray, float maxDistance = Mathf::Infinity, int32_t layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(
      const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
      int32_t layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
  // The ray from `start` toward `end`, as far as `end`.
  static bool Linecast(
      const Vector3& start, const Vector3& end, int32_t layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
  static bool Linecast(
      const Vector3& start, const Vector3& end, RaycastHit& hitInfo,
      int32_t layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

  // --- Sphere casts: a sphere of `radius` swept along the ray. The hit's distance is how
  // far its centre travelled; its point is the touched point of the collider.
  static bool SphereCast(
      const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hitInfo,
      float maxDistance = Mathf::Infinity, int32_t layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
  static bool SphereCast(
      const Ray& ray, float radius, float maxDistance = Mathf::Infinity,
      int32_t layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
  static bool SphereCast(
      const Ray& ray, float radius, RaycastHit& hitInfo, float maxDistance = Mathf::Infinity,
      int32_t layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

  // --- Overlaps (a collider touching the sphere counts), in creation order.
  static std::vector<Collider*> OverlapSphere(
      const Vector3& position, float radius, int32_t layerMask = AllLayers,
      QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
  static bool CheckSphere(
      const Vector3& position, float radius, int32_t layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

  // --- Settings of the current world (reset with it)
  // Whether queries report triggers by default (true).
  static bool queriesHitTriggers();
  static void queriesHitTriggers(bool value);
  // The world's gravity, (0, -9.81, 0); read by code that simulates its own falls.
  static Vector3 gravity();
  static void gravity(const Vector3& value);

  // --- Collision filtering for trigger contacts and character moves (queries filter by
  // their layer masks only).
  static void IgnoreCollision(Collider* collider1, Collider* collider2, bool ignore = true);
  static bool GetIgnoreCollision(const Collider* collider1, const Collider* collider2);
  // Layers 0..31; others are refused (logged).
  static void IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int32_t layer1, int32_t layer2);

  // Queries read transforms as they are, so there is nothing to bring up to date; kept
  // for code that asks for it after moving objects.
  static void SyncTransforms() {}
};

}  // namespace engine
