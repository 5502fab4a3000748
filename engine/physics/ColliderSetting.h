#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace engine {

namespace detail {

// The count of writes that changed a collider's shape setting or trigger flag. The physics
// index compares the settings it holds with the colliders' own only after it moved.
uint64_t& ColliderSettingsEpoch();

}  // namespace detail

// A collider setting (a size, centre, radius, trigger flag) that reads as its value and
// announces every write that changes it, so that the physics index need not look at every
// collider's settings before each query. The reflection registry writes the value in place
// through `storage()` and announces those writes itself (`Touched`).
template <class T>
class ColliderSetting {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  using announced_type = T;

  ColliderSetting() = default;
  ColliderSetting(const T& value) : value_(value) {}  // reads and writes as a T
  ColliderSetting(const ColliderSetting&) = default;
  ColliderSetting& operator=(const ColliderSetting& other) { return *this = other.value_; }
  ColliderSetting& operator=(const T& value) {
    // Bitwise, so that writing the value held (a NaN included) announces nothing.
    if (std::memcmp(&value, &value_, sizeof(T)) != 0) Touched();
    value_ = value;
    return *this;
  }

  operator const T&() const { return value_; }  // reads as a T
  const T& get() const { return value_; }
  const T* operator->() const { return &value_; }

  // The value's storage, for the reflection registry only: a write through it must be
  // followed by Touched().
  T* storage() { return &value_; }
  static void Touched() { ++detail::ColliderSettingsEpoch(); }

 private:
  T value_{};
};

}  // namespace engine
