/*
 * Rebuilds materials by choosing a prepared variant by its keywords, copying it and writing the
 * published values over the copy. The published description supplies colours, numbers and
 * transparency, while the images come from the bundle's own material. The variants are shared by
 * the whole process, so they are only copied and never changed here. A separate routine carries
 * the same maps and the standard values from one material to another.
 */
#include "platform/assets/MaterialHelper.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace Quorvanta::WebPlatform {

namespace {

// Both the rebuild and CopyProperties walk this list, so a name added here takes effect in both.
constexpr const char* kMaps[] = {"_MainTex", "_EmissionMap", "_MetallicGlossMap", "_BumpMap",
                                 "_OcclusionMap"};

engine::Color FromBytes(const AssetPublish::JsonColor& c, float alpha) {
  return engine::Color32(MaterialHelper::ToByte(c.r), MaterialHelper::ToByte(c.g),
                         MaterialHelper::ToByte(c.b), MaterialHelper::ToByte(alpha));
}

}  // namespace

// 0.5 gives 127.5 and so 127; 2.0 gives 510 and so 255. The limit is applied before the cast
// because converting a float outside the byte range is undefined.
std::uint8_t MaterialHelper::ToByte(float component) {
  if (!(component > 0.0f)) return 0;  // also NaN
  const float scaled = std::trunc(component * 255.0f);
  return static_cast<std::uint8_t>(std::min(scaled, 255.0f));
}

const std::vector<engine::Ref<engine::Material>>& MaterialHelper::ShaderVariants() {
  static std::vector<engine::Ref<engine::Material>> variants;
  // The test for an empty list is needed because all_of is true for one. If a single variant is
  // gone, the whole set is made again.
  const bool alive = !variants.empty() && std::all_of(variants.begin(), variants.end(),
                                                      [](const auto& m) { return m.get(); });
  if (alive) return variants;
  variants.clear();
  // The order matters: BestMatch keeps the earlier of two equal scores and starts from the first
  // entry.
  const std::vector<std::vector<std::string>> keywordSets = {
      {},
      {"_NORMALMAP"},
      {"_EMISSION"},
      {"_METALLICGLOSSMAP"},
      {"_NORMALMAP", "_METALLICGLOSSMAP"},
      {"_NORMALMAP", "_EMISSION"},
      {"_ALPHATEST_ON"},
      {"_ALPHABLEND_ON"},
      {"_ALPHAPREMULTIPLY_ON"},
      {"_NORMALMAP", "_ALPHABLEND_ON"},
  };
  for (const auto& keywords : keywordSets) {
    engine::Material* variant = engine::Material::Create("Standard");
    std::string name = "StandardVariant";
    for (const auto& k : keywords)
      name += k;
    variant->name(name);
    variant->shaderKeywords(keywords);
    variant->hideFlags(engine::HideFlags::HideAndDontSave);
    variants.emplace_back(variant);
  }
  return variants;
}

// The count goes one way only: {"_NORMALMAP", "_EMISSION"} against {"_EMISSION"} gives 1, the
// reverse gives 0. BestMatch therefore adds both directions, so surplus keywords cost as much as
// missing ones.
int MaterialHelper::FindNumStringsInAMissingFromB(const std::vector<std::string>& a,
                                                  const std::vector<std::string>& b) {
  int missing = 0;
  for (const auto& entry : a) {
    if (std::find(b.begin(), b.end(), entry) == b.end()) ++missing;
  }
  return missing;
}

// For "_METALLICGLOSSMAP" with "_EMISSION", the variant without keywords scores 2, and "_EMISSION"
// and "_METALLICGLOSSMAP" alone score 1 each. The strict comparison keeps "_EMISSION", which comes
// first in ShaderVariants.
engine::Material* MaterialHelper::BestMatch(const std::vector<std::string>& keywords,
                                            const std::vector<engine::Material*>& variants) {
  if (variants.empty()) return nullptr;
  engine::Material* best = variants.front();
  int bestScore = 100;
  for (engine::Material* variant : variants) {
    if (variant == nullptr) continue;
    const auto& own = variant->shaderKeywords();
    const int score =
        FindNumStringsInAMissingFromB(own, keywords) + FindNumStringsInAMissingFromB(keywords, own);
    if (score < bestScore) {
      bestScore = score;
      best = variant;
    }
  }
  return best;
}

engine::Material* MaterialHelper::ResurrectMaterialFromJson(
    const AssetPublish::JsonSceneHierarchy& hierarchy, const engine::Material& bundleMat) {
  const AssetPublish::JsonMaterial* json = nullptr;
  for (const auto& m : hierarchy.materials) {
    if (m.id == bundleMat.name()) {
      json = &m;
      break;
    }
  }
  if (json == nullptr) return nullptr;

  std::vector<std::string> keywords;
  // The texture records only choose keywords here; their images are not read.
  for (const auto& t : json->textures) {
    if (t.type == "_BumpMap") keywords.push_back("_NORMALMAP");
    if (t.type == "_MetallicGlossMap") keywords.push_back("_METALLICGLOSSMAP");
    if (t.type == "_EmissionMap") keywords.push_back("_EMISSION");
  }
  if (json->transparent == "cutout") keywords.push_back("_ALPHATEST_ON");
  if (json->transparent == "fade") keywords.push_back("_ALPHABLEND_ON");
  if (json->transparent == "transparent") keywords.push_back("_ALPHAPREMULTIPLY_ON");

  std::vector<engine::Material*> variants;
  for (const auto& v : ShaderVariants())
    variants.push_back(v.get());
  // A copy is needed because the variant is shared: writing to it would change the base of every
  // later rebuild.
  engine::Material* made = engine::Material::Copy(*BestMatch(keywords, variants));
  made->name(json->name);
  made->hideFlags(engine::HideFlags::DontSave);

  if (json->color) made->color(FromBytes(*json->color, 1.0f));
  if (json->emissive) made->SetColor("_EmissionColor", FromBytes(*json->emissive, 1.0f));
  made->SetFloat("_Metallic", json->metallic);
  made->SetFloat("_Glossiness", json->smoothness);
  if (!json->transparent.empty()) {
    if (json->transparent == "cutout") {
      made->SetFloat("_Mode", 1.0f);
      made->renderQueue(2450);
    } else if (json->transparent == "fade") {
      made->SetFloat("_Mode", 2.0f);
      made->renderQueue(3000);
    } else if (json->transparent == "transparent") {
      made->SetFloat("_Mode", 3.0f);
      made->renderQueue(3000);
    }
    made->SetFloat("_SrcBlend", 5.0f);
    made->SetFloat("_DstBlend", 10.0f);
    made->SetFloat("_ZWrite", 0.0f);
    // Replaces the opaque colour set above, now with the opacity as alpha. A material without a
    // colour uses the default JsonColor.
    const AssetPublish::JsonColor rgb = json->color.value_or(AssetPublish::JsonColor{});
    made->color(FromBytes(rgb, json->opacity));
  }
  for (const char* map : kMaps)
    made->SetTexture(map, bundleMat.GetTexture(map));
  return made;
}

// Keywords, render queue, name and hide flags are not carried over, so a caller that needs them
// must set them itself.
void MaterialHelper::CopyProperties(engine::Material& newMat, const engine::Material& matToCopy) {
  for (const char* map : kMaps) {
    newMat.SetTexture(map, matToCopy.GetTexture(map));
    newMat.SetTextureScale(map, matToCopy.GetTextureScale(map));
    newMat.SetTextureOffset(map, matToCopy.GetTextureOffset(map));
  }
  newMat.SetColor("_Color", matToCopy.GetColor("_Color"));
  newMat.SetColor("_EmissionColor", matToCopy.GetColor("_EmissionColor"));
  const float mode = matToCopy.GetFloat("_Mode");
  newMat.SetFloat("_Mode", mode);
  // Mode 1 gets depth writing whatever the source holds. ResurrectMaterialFromJson stores 0 for
  // "cutout", which a plain copy would pass on.
  newMat.SetFloat("_ZWrite", mode == 1.0f ? 1.0f : matToCopy.GetFloat("_ZWrite"));
  for (const char* value : {"_Cutoff", "_GlossMapScale", "_Glossiness", "_Metallic", "_DstBlend",
                            "_SrcBlend", "_OcclusionStrength", "_BumpScale"}) {
    newMat.SetFloat(value, matToCopy.GetFloat(value));
  }
}

}  // namespace Quorvanta::WebPlatform
