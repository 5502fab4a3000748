/*
 * Puts one numbered choice of material into the slots of a mesh renderer. The swap edits its own
 * copy of the renderer's material list and hands it back in a single step at the end, so a refused
 * index leaves the renderer as it was. Registration makes the swap callable by name and exposes
 * the groups it reads.
 */
#include "platform/baking/BundledTextureSwapper.h"

#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace Quorvanta::WebPlatform {

QV_REGISTER_TYPES(BundledTextureSwapper) {
  engine::RegisterStruct<MaterialGroup>("Quorvanta.WebPlatform.MaterialGroup", kSystemModule,
                                        registry)
      .Field("materialIndex", &MaterialGroup::materialIndex)
      .Field("materials", &MaterialGroup::materials);
  engine::RegisterClass<BundledTextureSwapper>("Quorvanta.WebPlatform.BundledTextureSwapper",
                                               kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("materials", &BundledTextureSwapper::materials)
      .Method("SwapTextureToIndex", &BundledTextureSwapper::SwapTextureToIndex);
}

void BundledTextureSwapper::SwapTextureToIndex(int32_t index) {
  if (!rend) rend = GetComponent<engine::MeshRenderer>();
  if (!rend) return;
  std::vector<engine::Ref<engine::Material>> swapped = rend->sharedMaterials();
  for (size_t slot = 0; slot < swapped.size(); ++slot) {
    for (const MaterialGroup& group : materials) {
      if (group.materialIndex != static_cast<int32_t>(slot)) continue;
      // The sign is tested before the cast, which would turn -1 into a huge number. With three
      // alternatives, 0 to 2 pass, while 3 drops the whole swap, including slots already changed
      // in the copy.
      if (index < 0 || static_cast<size_t>(index) >= group.materials.size()) {
        engine::Log::Warning("Material swap " + std::to_string(index) + " is beyond slot " +
                             std::to_string(slot) + "'s alternatives; nothing swapped");
        return;
      }
      swapped[slot] = group.materials[static_cast<size_t>(index)];
    }
  }
  rend->sharedMaterials(std::move(swapped));
}

}  // namespace Quorvanta::WebPlatform
