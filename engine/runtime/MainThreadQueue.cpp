/*
 * Keeps a mutex-guarded list of calls, each stamped with a world generation, which Post appends to
 * and Drain empties and runs.
 */
#include "engine/runtime/MainThreadQueue.h"

#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Lifecycle.h"
#include "engine/runtime/Engine.h"

namespace engine {

namespace {
struct Queue {
  std::mutex mutex;
  std::vector<std::pair<uint64_t, std::function<void()>>> calls;
};
Queue& Q() {
  static Queue* queue = new Queue();  // outlives worker threads at exit
  return *queue;
}
}  // namespace

void MainThreadQueue::Post(std::function<void()> call) {
  Post(std::move(call), Engine::generation());
}

void MainThreadQueue::Post(std::function<void()> call, uint64_t generation) {
  if (!call) return;
  std::lock_guard lock(Q().mutex);
  Q().calls.emplace_back(generation, std::move(call));
}

void MainThreadQueue::Drain() {
  std::vector<std::pair<uint64_t, std::function<void()>>> calls;
  {
    std::lock_guard lock(Q().mutex);
    // Taking the whole list lets the calls run with the mutex released; a call that posts again
    // would otherwise lock it twice.
    calls.swap(Q().calls);
  }
  const uint64_t current = Engine::generation();
  for (auto& [generation, call] : calls) {
    // A call stamped 1 is skipped once the generation is 2.
    if (generation != current) continue;
    Lifecycle::Safely(nullptr, call);
  }
}

size_t MainThreadQueue::pending() {
  std::lock_guard lock(Q().mutex);
  return Q().calls.size();
}

void MainThreadQueue::Clear() {
  // Declared before the lock so that it is destroyed after the unlock: destructors of captured
  // objects may then post.
  std::vector<std::pair<uint64_t, std::function<void()>>> calls;
  std::lock_guard lock(Q().mutex);
  calls.swap(Q().calls);
}

}  // namespace engine
