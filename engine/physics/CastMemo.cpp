#include "engine/physics/CastMemo.h"

#include <cstring>

#include "engine/core/ActivityEpoch.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderIndex.h"
#include "engine/physics/ColliderSetting.h"

namespace engine::detail {

CastMemo::Stamp CastMemo::Now() {
  return Stamp{ColliderIndex::Version(), ColliderSettingsEpoch(), ActivityEpochCounter()};
}

ShapeKey CastMemo::ShapeOf(const Collider& collider) {
  const Shape& s = collider.cachedShape().shape;
  ShapeKey key;
  key.Add(static_cast<float>(s.kind));
  key.Add(s.center);
  key.Add(s.rotation);
  key.Add(s.half);
  key.Add(s.a);
  key.Add(s.b);
  key.Add(s.radius);
  // The pose (and with it the mesh's matrix) is followed by the index's count.
  key.Add((s.convex ? 1.0f : 0.0f) + (s.flipped ? 2.0f : 0.0f));
  if (s.mesh != nullptr) {
    // A mesh assigned again is baked anew: its size and bounds tell it from the last one
    // even where the new bake reuses the old one's memory.
    key.Add(static_cast<float>(s.mesh->vertices.size()));
    key.Add(static_cast<float>(s.mesh->triangles.size()));
    key.Add(s.mesh->bounds.min());
    key.Add(s.mesh->bounds.max());
  }
  key.source = s.mesh;
  return key;
}

bool CastMemo::Same(const Key& a, const Key& b) {
  // Bitwise, so that -0 and 0 (which may cast differently) are told apart.
  const auto bits = [](const Vector3& v, float* out) { std::memcpy(out, &v, sizeof(Vector3)); };
  float va[6], vb[6];
  bits(a.origin, va), bits(a.direction, va + 3);
  bits(b.origin, vb), bits(b.direction, vb + 3);
  return std::memcmp(va, vb, sizeof va) == 0 &&
         std::memcmp(&a.radius, &b.radius, sizeof(float)) == 0 &&
         std::memcmp(&a.maxDistance, &b.maxDistance, sizeof(float)) == 0 && a.layers == b.layers &&
         a.triggers == b.triggers && a.all == b.all;
}

CastMemo::Answers& CastMemo::Kept() {
  static auto* answers = new Answers();
  return *answers;
}

const std::vector<RaycastHit>* CastMemo::Find(const Key& key) {
  const Stamp now = Now();
  for (const Answer& answer : Kept().kept) {
    if (!answer.used || !(answer.stamp == now) || !Same(answer.key, key) ||
        answer.off != ColliderIndex::SwitchedOff())
      continue;
    // The stamp rules out colliders added or removed since: the same ones are unfollowed.
    bool same = true;
    for (size_t i = 0; i < answer.unfollowed.size() && same; ++i)
      same = ShapeOf(*answer.unfollowed[i]) == answer.shapes[i];
    return same ? &answer.hits : nullptr;
  }
  return nullptr;
}

void CastMemo::Keep(const Key& key, const std::vector<RaycastHit>& hits) {
  Answers& answers = Kept();
  Answer& answer = answers.kept[answers.next];
  if (!ColliderIndex::Unfollowed(answer.unfollowed)) {
    answer.used = false;
    return;
  }
  answers.next = (answers.next + 1) % kAnswers;
  answer.shapes.clear();
  for (const Collider* collider : answer.unfollowed)
    answer.shapes.push_back(ShapeOf(*collider));
  answer.key = key;
  answer.stamp = Now();
  answer.off = ColliderIndex::SwitchedOff();
  answer.hits = hits;
  answer.used = true;
}

}  // namespace engine::detail
