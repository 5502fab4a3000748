/*
 * Maps layer numbers to names and builds masks from names. Project names live in a process-wide
 * table that is copied into each LayerNames when it is constructed; lookups read the engine's
 * copy. SetProjectLayer therefore affects only tables built later, while SetLayerName changes the
 * current engine's table.
 */
#include "engine/core/Layers.h"

#include <array>

#include "engine/runtime/Engine.h"

namespace engine {

namespace {
std::array<std::string, Layers::kCount>& ProjectNames() {
  static std::array<std::string, Layers::kCount> names;
  return names;
}
}  // namespace

namespace detail {
LayerNames::LayerNames() {
  names = ProjectNames();
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
}
}  // namespace detail

namespace {
detail::LayerNames& S() {
  return Engine::Get().layers();
}
bool IsBuiltIn(int32_t layer) {
  return layer == 0 || layer == 1 || layer == 2 || layer == 4 || layer == 5;
}
}  // namespace

int32_t Layers::NameToLayer(std::string_view name) {
  // Unnamed layers hold an empty string, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int32_t i = 0; i < kCount; ++i) {
    if (S().names[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

std::string Layers::LayerToName(int32_t layer) {
  if (layer < 0 || layer >= kCount) return {};
  return S().names[static_cast<size_t>(layer)];
}

void Layers::SetProjectLayer(int32_t layer, std::string name) {
  // The fixed layers keep their names; such a request is dropped without a report.
  if (layer < 0 || layer >= kCount || IsBuiltIn(layer)) return;
  ProjectNames()[static_cast<size_t>(layer)] = std::move(name);
}

bool Layers::SetLayerName(int32_t layer, std::string name) {
  if (layer < 0 || layer >= kCount || IsBuiltIn(layer)) return false;
  S().names[static_cast<size_t>(layer)] = std::move(name);
  return true;
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view n : names) {
    const int32_t layer = NameToLayer(n);
    // Unknown names add no bit. With the fixed names, layers 4 and 5 give 16 | 32 = 48.
    if (layer >= 0) mask |= 1u << layer;
  }
  return LayerMask(static_cast<int32_t>(mask));
}

LayerMask Layers::GetMaskExcept(std::initializer_list<std::string_view> names) {
  // An unknown name excludes nothing; excluding layer 5 alone gives ~32, every bit but that one.
  return LayerMask(~GetMask(names).value);
}

}  // namespace engine
