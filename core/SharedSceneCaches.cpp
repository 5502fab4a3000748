/*
 * Keeps a process-wide list of callbacks and runs them in order on request.
 */
#include "core/SharedSceneCaches.h"

#include <deque>
#include <utility>

namespace Quorvanta {

namespace {

std::deque<std::function<void()>>& Clears() {
  // Built on first use, so Add works even during static initialisation elsewhere.
  static std::deque<std::function<void()>> clears;
  return clears;
}

}  // namespace

void SharedSceneCaches::Add(std::function<void()> clear) {
  Clears().push_back(std::move(clear));
}

void SharedSceneCaches::ClearAll() {
  for (const auto& clear : Clears())
    if (clear) clear();
}

}  // namespace Quorvanta
