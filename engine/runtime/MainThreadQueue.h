#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine {

// Calls handed to the main thread from any thread; the frame loop runs them in its
// delivery stage, in posting order. Calls posted for an earlier world (before
// Engine::Reset) are dropped.
class MainThreadQueue {
 public:
  // Thread-safe.
  static void Post(std::function<void()> call);
  // Thread-safe; for work begun in world `generation` (see Engine::generation()).
  static void Post(std::function<void()> call, uint64_t generation);
  // Main thread: runs the calls posted so far; calls posted meanwhile wait for the next
  // drain. A call that throws is logged.
  static void Drain();
  static size_t pending();
  static void Clear();
};

}  // namespace engine
