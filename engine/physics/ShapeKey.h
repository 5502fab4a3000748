#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::detail {

// Everything a collider's world shape is computed from. Two keys with the same bits give
// the same shape, so a shape cached under a key stays valid while the key does.
struct ShapeKey {
  std::array<uint32_t, 40> values;  // float bits
  size_t count = 0;
  const void* source = nullptr;  // data the shape points at (a baked mesh)

  void Add(float value) { Put(&value, 1); }
  void Add(const Vector3& value) { Put(&value, 3); }
  void Add(const Quaternion& value) { Put(&value, 4); }
  void Add(const Matrix4x4& value) { Put(&value, 16); }
  // Bitwise, so that a key holding NaN still matches itself.
  bool operator==(const ShapeKey& other) const {
    if (count != other.count || source != other.source || count > values.size()) return false;
    // A plain loop: most keys differ in their first words or not at all.
    for (size_t i = 0; i < count; ++i)
      if (values[i] != other.values[i]) return false;
    return true;
  }

 private:
  // Appends `n` floats; an overfull key matches nothing.
  void Put(const void* data, size_t n) {
    if (count + n <= values.size()) std::memcpy(values.data() + count, data, n * sizeof(float));
    count += n;
  }
};

static_assert(sizeof(Vector3) == 3 * sizeof(float) && std::is_trivially_copyable_v<Vector3>);
static_assert(sizeof(Quaternion) == 4 * sizeof(float) && std::is_trivially_copyable_v<Quaternion>);
static_assert(sizeof(Matrix4x4) == 16 * sizeof(float) && std::is_trivially_copyable_v<Matrix4x4>);

}  // namespace engine::detail
