#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "platform/assets/AssetDescriptionFormats.h"

namespace engine {
class Material;
}

namespace Quorvanta::WebPlatform {

// Rebuilds the materials of a downloaded gallery asset: from its published description,
// or as a copy of the shader-variant material whose keywords match best.
class MaterialHelper {
 public:
  MaterialHelper() = delete;

  // The shader-variant materials ("ShaderVariants"): the "Standard" shader with each
  // keyword set the rebuild can ask for, made on first use and kept for the process
  // (never saved). The first is the plain opaque variant.
  static const std::vector<engine::Ref<engine::Material>>& ShaderVariants();

  // A new run-time material from the first published material whose `id` is the bundle
  // material's name; null when there is none.
  static engine::Material* ResurrectMaterialFromJson(
      const AssetPublish::JsonSceneHierarchy& jsonSceneHierarchy,
      const engine::Material& bundleMat);
  // The variant whose keywords differ least from `importedMaterialKeywords`: the first
  // variant unless one scores strictly below 100 and below every earlier one.
  // `possibleVariants` must not be empty.
  static engine::Material* BestMatch(const std::vector<std::string>& importedMaterialKeywords,
                                     const std::vector<engine::Material*>& possibleVariants);
  // How many entries of `a` (repeats counted) equal no entry of `b`.
  static int FindNumStringsInAMissingFromB(const std::vector<std::string>& a,
                                           const std::vector<std::string>& b);
  // Maps (with scale and offset), colours and the standard values of `matToCopy`.
  static void CopyProperties(engine::Material& newMat, const engine::Material& matToCopy);

  // A colour component (0..1) in 8 bits: times 255, truncated, clamped to 0..255.
  static std::uint8_t ToByte(float component);
};

}  // namespace Quorvanta::WebPlatform
