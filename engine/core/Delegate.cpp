/*
 * Numbers delegates from 1 up; relaxed order suffices because only uniqueness matters.
 */
#include "engine/core/Delegate.h"

#include <atomic>

namespace engine::detail {

uint64_t NextDelegateId() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine::detail
