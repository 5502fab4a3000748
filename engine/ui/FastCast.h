#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Component.h"

namespace engine::detail {

// dynamic_cast<T*>(component), remembered per dynamic type. Within one complete object
// the offset of a base subobject is fixed by the object's type, so the first cast of a
// type is kept as an offset and later ones only look it up. The canvas module's hot paths
// (layout passes, ray casts) ask every component of every object for a handful of
// interfaces; plain dynamic_cast dominated them. Main thread only.
template <class T>
T* FastCast(Component* component) {
  if (!component) return nullptr;
  constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
  struct Slot {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
  };
  // A small direct-mapped memo in front of the map of every type seen.
  static std::array<Slot, 64> memo{};
  static std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
  const std::type_info* type = &typeid(*component);
  Slot& slot = memo[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 63u];
  if (slot.type != type) {
    auto it = offsets.find(type);
    if (it == offsets.end()) {
      T* cast = dynamic_cast<T*>(component);
      const std::ptrdiff_t offset =
          cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component) : kNone;
      it = offsets.emplace(type, offset).first;
    }
    slot = Slot{type, it->second};
  }
  if (slot.offset == kNone) return nullptr;
  return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + slot.offset);
}

template <class T>
const T* FastCast(const Component* component) {
  return FastCast<T>(const_cast<Component*>(component));
}

}  // namespace engine::detail
