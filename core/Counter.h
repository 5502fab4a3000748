#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"

namespace Quorvanta {

// A small integer counter component; arithmetic wraps around at 32 bits.
class Counter : public engine::Behaviour {
 public:
  QV_CLONEABLE(Counter)
  Counter() = default;
  Counter(const Counter& other) = default;

  int32_t curAmount = 0;

  void Increment();
  void Decrement();
  void Set(int32_t setTo);
  void Add(int32_t amount);
  void Subtract(int32_t amount);
  int32_t CurAmount() const { return curAmount; }
};

}  // namespace Quorvanta
