#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/ShapeKey.h"

namespace engine {
class Collider;
}

namespace engine::detail {

// The answers of the last few ray and sphere casts, each kept while nothing it depends on
// has changed: no collider added, removed, moved, switched or reshaped, no object switched
// on or off, destroyed or moved to another layer. The pointer devices cast the same rays
// in frame after frame while the pointer and the camera rest. The shapes of colliders the
// index cannot follow (mesh colliders, the character controller) are compared with the
// ones the answer was made with. Main thread only.
class CastMemo {
 public:
  struct Key {
    Vector3 origin;
    Vector3 direction;
    float radius = 0.0f;
    float maxDistance = 0.0f;
    int32_t layers = 0;
    bool triggers = false;
    bool all = false;  // every hit, not only the nearest
  };

  // The hits kept for this cast (the nearest alone, or every one in order), or null.
  static const std::vector<RaycastHit>* Find(const Key& key);
  static void Keep(const Key& key, const std::vector<RaycastHit>& hits);

 private:
  struct Stamp {
    uint64_t colliders = 0;
    uint64_t settings = 0;
    uint64_t activity = 0;
    bool operator==(const Stamp&) const = default;
  };
  struct Answer {
    Key key;
    Stamp stamp;
    // ColliderIndex::SwitchedOff() then.
    std::vector<const Collider*> off;
    std::vector<RaycastHit> hits;
    // The colliders the index does not follow, with their shapes then.
    std::vector<Collider*> unfollowed;
    std::vector<ShapeKey> shapes;
    bool used = false;
  };
  static constexpr size_t kAnswers = 8;
  struct Answers {
    std::array<Answer, kAnswers> kept{};
    size_t next = 0;
  };
  static Stamp Now();
  // Every value the collider's query shape is made of.
  static ShapeKey ShapeOf(const Collider& collider);
  static bool Same(const Key& a, const Key& b);
  // Never freed: the hits name colliders, which outlive the static destructors.
  static Answers& Kept();
};

}  // namespace engine::detail
