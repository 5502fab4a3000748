#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

namespace detail {
struct LayerNames {
  LayerNames();
  std::array<std::string, 32> names;
};
}  // namespace detail

// A set of layers as bits (bit n for layer n).
struct LayerMask {
  int32_t value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int32_t v) : value(v) {}          // NOLINT(google-explicit-constructor)
  constexpr operator int32_t() const { return value; }  // NOLINT(google-explicit-constructor)
  constexpr bool Contains(int32_t layer) const {
    return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0;
  }
};

// The 32 named layers of the world. Built in: 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water", 5 "UI"; the others are named by the program.
class Layers {
 public:
  static constexpr int32_t kCount = 32;
  static constexpr int32_t kEverything = -1;

  // The layer with that name, or -1.
  static int32_t NameToLayer(std::string_view name);
  // The name of a layer, empty when unnamed or out of range.
  static std::string LayerToName(int32_t layer);
  // Names a layer (0..31); false when out of range or a built-in layer.
  static bool SetLayerName(int32_t layer, std::string name);
  // The mask of the named layers; unknown names add nothing.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  // The program's own layer names, which every new world starts with (beside the
  // built-in ones). Set once at start-up, before a world is made.
  static void SetProjectLayer(int32_t layer, std::string name);
  // Every layer except the named ones.
  static LayerMask GetMaskExcept(std::initializer_list<std::string_view> names);
};

}  // namespace engine
