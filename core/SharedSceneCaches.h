#pragma once

#include <functional>

namespace Quorvanta {

// Caches of shared scene resources (materials made once per setting) kept by the floors
// above; the scene format clears them all when it forgets a read scene.
class SharedSceneCaches {
 public:
  // Adds a call that empties one cache.
  static void Add(std::function<void()> clear);
  // Runs every added call, in the order they were added.
  static void ClearAll();
};

}  // namespace Quorvanta
