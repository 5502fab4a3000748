#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace Quorvanta::WebPlatform {

// The alternatives for one material slot of a renderer.
struct MaterialGroup {
  int32_t materialIndex = 0;
  std::vector<engine::Ref<engine::Material>> materials;
};

// Switches its renderer's materials between sets of alternatives that come with a bundle.
class BundledTextureSwapper : public engine::Behaviour {
 public:
  QV_CLONEABLE(BundledTextureSwapper)

  std::vector<MaterialGroup> materials;
  engine::Ref<engine::MeshRenderer> rend;

  // Every slot named by a group shows that group's alternative at `index` (the last group
  // naming a slot wins); other slots keep their material. An index beyond a naming
  // group's alternatives swaps nothing.
  void SwapTextureToIndex(int32_t index);
};

}  // namespace Quorvanta::WebPlatform
