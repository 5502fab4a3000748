#include "engine/physics/CastMemo.h"

#include <cstring>

#include "engine/core/ActivityEpoch.h"
#include "engine/physics/ColliderIndex.h"
#include "engine/physics/ColliderSetting.h"

namespace engine::detail {

CastMemo::Stamp CastMemo::Now() {
  return Stamp{ColliderIndex::Version(), ColliderSettingsEpoch(), ActivityEpochCounter()};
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
    if (answer.used && answer.stamp == now && Same(answer.key, key)) return &answer.hits;
  }
  return nullptr;
}

void CastMemo::Keep(const Key& key, const std::vector<RaycastHit>& hits) {
  if (!ColliderIndex::ShapesFollowed()) return;
  Answers& answers = Kept();
  Answer& answer = answers.kept[answers.next];
  answers.next = (answers.next + 1) % kAnswers;
  answer.key = key;
  answer.stamp = Now();
  answer.hits = hits;
  answer.used = true;
}

}  // namespace engine::detail
