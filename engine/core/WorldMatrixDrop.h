#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Transform.h"

namespace engine::detail {

// Drops the world matrices kept by `root` and the transforms below it. `cache` names the
// transform's private cache (so only Transform and its friends can call this); its
// `epoch` reads 0 once dropped. A pose write passes `whole` false and stops at a transform
// whose matrix is already dropped: a matrix is only ever computed after its parent's, so
// nothing below a dropped one keeps one. A change of the hierarchy passes `whole` true.
template <class Cache>
void DropWorldMatrices(Transform& root, bool whole, Cache Transform::*cache) {
  if (!whole && (root.*cache).epoch == 0) return;
  (root.*cache).epoch = 0;
  if (root.childCount() == 0) return;
  // An explicit stack: a hierarchy may be deeper than the call stack allows.
  std::vector<Transform*> pending;
  for (int32_t i = 0; i < root.childCount(); ++i)
    pending.push_back(root.GetChild(i));
  while (!pending.empty()) {
    Transform* t = pending.back();
    pending.pop_back();
    if (!whole && (t->*cache).epoch == 0) continue;
    (t->*cache).epoch = 0;
    for (int32_t i = 0; i < t->childCount(); ++i)
      pending.push_back(t->GetChild(i));
  }
}

// How many world matrices have been computed (not taken from a kept one) since start; a
// test reads it to see which reads a move made compute again.
uint64_t& WorldMatrixComputations();

}  // namespace engine::detail
