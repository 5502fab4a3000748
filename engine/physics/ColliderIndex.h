#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
}

namespace engine::detail {

// A bounding-volume hierarchy over the world bounds of every collider, so that queries
// and trigger tests visit the colliders near them instead of all. It follows pose changes
// (through the pose change listener) and writes to collider settings (each announced by
// its ColliderSetting), and brings itself up to date when asked for candidates.
// Candidates come in creation order and include every collider whose bounds may meet
// the query (a little more, never less); the exact tests stay with the caller, so results
// are those of a walk over every collider. Colliders whose shape can change unseen (mesh
// colliders, shapes rebuilt on every call) are candidates of every query.
class ColliderIndex {
 public:
  static void Add(Collider* collider);
  static void Remove(Collider* collider);

  // Colliders whose bounds, grown by `grow` on every side, the ray from `origin` along
  // the unit `direction` may enter within `maxDistance`.
  static void RayCandidates(const Vector3& origin, const Vector3& direction, float grow,
                            float maxDistance, std::vector<Collider*>& out);
  // Colliders whose bounds may touch `box`.
  static void BoxCandidates(const Bounds& box, std::vector<Collider*>& out);
  // The collider's place in creation order (larger: created later).
  static uint64_t Order(Collider& collider);
  // Every collider set as a trigger.
  static void Triggers(std::vector<Collider*>& out);

  // The count of changes to the colliders the index follows: colliders added or removed,
  // moved with a transform. Switching one on or off is kept apart (SwitchedOff), and so are
  // settings changes (ColliderSettingsEpoch) and activations and destructions of objects
  // (ActivityEpochCounter).
  static uint64_t Version();
  // Told by Collider::enabled of every change.
  static void Switched(const Collider* collider, bool enabled);
  // The colliders switched off, by address: the same set after a collider was switched off
  // and on again (the rig's ground test does so in every fixed step), so that a cast kept
  // from before still answers.
  static const std::vector<const Collider*>& SwitchedOff();
  // The colliders whose shape can change unseen (mesh colliders, shapes made anew on every
  // call), whose shapes the counts above do not cover; false while a collider still waits
  // for its object or for its bounds, so that no shape can be said to be followed.
  static bool Unfollowed(std::vector<Collider*>& out);
};

}  // namespace engine::detail
