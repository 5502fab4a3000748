#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/runtime/Engine.h"

namespace engine {

// State that belongs to one world: made on first use, and made afresh on the first use
// after each Engine::Reset, so that a new world starts from its defaults. The old value
// is destroyed before the new one is made.
template <class T>
class PerWorld {
 public:
  using Factory = std::function<std::unique_ptr<T>()>;

  PerWorld() = default;
  explicit PerWorld(Factory make) : make_(std::move(make)) {}

  T& Get() {
    if (!value_ || generation_ != Engine::generation()) Renew();
    return *value_;
  }
  T* operator->() { return &Get(); }

  // Starts this world's value afresh now.
  void Renew() {
    value_.reset();
    value_ = make_ ? make_() : std::make_unique<T>();
    generation_ = Engine::generation();
  }

 private:
  Factory make_;
  std::unique_ptr<T> value_;
  uint64_t generation_ = 0;
};

}  // namespace engine
