/*
 * Helpers for preparing objects to be merged: collecting them into batches, removing occlusion
 * markings, setting a material's blend state and deciding whether an object may be combined.
 * AddToBatch records each object in its batch and, when an optimizer instance exists, in that
 * optimizer's overall list too. The other operations keep no state of their own and act directly
 * on the object or material given.
 */
#include "platform/baking/AssetBundleOptimizer.h"

#include <algorithm>
#include <typeindex>

#include "core/SystemModule.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "house/HouseModel.h"
#include "instruments/Tool.h"
#include "platform/baking/OcclusionCullingLod.h"

namespace Quorvanta::WebPlatform {

QV_REGISTER_TYPES(AssetBundleOptimizer) {
  engine::RegisterClass<AssetBundleOptimizer>("Quorvanta.WebPlatform.AssetBundleOptimizer",
                                              kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("floatValueThreshold", &AssetBundleOptimizer::floatValueThreshold)
      .Field("currentMeshId", &AssetBundleOptimizer::currentMeshId)
      .Field("totalMeshes", &AssetBundleOptimizer::totalMeshes);
}

namespace {

// Instruments' probes are found by their registered name, so that this authoring aid
// does not depend on the instruments' classes.
constexpr const char* kProbeTypeName = "Probe";

bool HasProbe(const engine::SceneObject& object) {
  // If no type is registered under that name, no object counts as having a probe.
  const engine::TypeInfo* probe = engine::Registry::Instance().Find(kProbeTypeName);
  if (probe == nullptr) return false;
  for (const engine::Component* c : object.components()) {
    // typeid of the dereferenced pointer gives the component's actual class, not Component, so the
    // registry can test it against the probe type.
    const engine::TypeInfo* type = engine::Registry::Instance().Find(std::type_index(typeid(*c)));
    if (type != nullptr && type->Is(*probe)) return true;
  }
  return false;
}

void ClearOne(engine::SceneObject* object) {
  if (object->CompareTag("Occluded")) object->tag("Untagged");
  const int32_t occludee = engine::Layers::NameToLayer("Occludee");
  // The sign test keeps an unknown "Occludee" layer from matching; below, max turns an unknown
  // "Default" into layer 0.
  if (occludee >= 0 && object->layer() == occludee) {
    object->layer(std::max(0, engine::Layers::NameToLayer("Default")));
  }
  if (auto* culling = object->GetComponent<OcclusionCullingLod>())
    engine::Object::DestroyImmediate(culling);
}

}  // namespace

void AssetBatch::AddToBatch(engine::SceneObject* object) {
  if (object == nullptr) return;
  const auto held = [object](const engine::Ref<engine::SceneObject>& o) { return o == object; };
  // An object already in this batch is skipped in both lists; the check does not look at other
  // batches.
  if (std::any_of(objectsInBatch.begin(), objectsInBatch.end(), held)) return;
  objectsInBatch.emplace_back(object);
  if (AssetBundleOptimizer* optimizer = AssetBundleOptimizer::Instance())
    optimizer->includedInBatches.emplace_back(object);
}

// Covers the object and its direct parent only; siblings and higher ancestors keep their tags and
// layers.
void AssetBundleOptimizer::ClearTagsAndLayers(engine::Transform* child) {
  if (child == nullptr) return;
  engine::Transform* parent = child->parent();
  ClearOne(child->sceneObject());
  if (parent != nullptr) ClearOne(parent->sceneObject());
}

void AssetBundleOptimizer::SetupMaterialWithBlendMode(engine::Material& material,
                                                      S3Texture::BlendMode mode) {
  struct Setup {
    const char* renderType;
    int32_t src, dst, zWrite;
    bool alphaTest, alphaBlend, alphaPremultiply;
    int32_t queue;
  };
  // Rows are picked by the numeric value of the mode, so their order must match the enum. Mode 2,
  // for example, sets "Transparent", blend factors 5 and 10, depth writing 0, only _ALPHABLEND_ON
  // of the three alpha keywords, and queue 3000.
  static const Setup kSetups[] = {
      {"", 1, 0, 1, false, false, false, -1},
      {"TransparentCutout", 1, 0, 1, true, false, false, 2450},
      {"Transparent", 5, 10, 0, false, true, false, 3000},
      {"Transparent", 1, 10, 0, false, false, true, 3000},
  };
  const int index = static_cast<int>(mode);
  // A mode outside 0 to 3 leaves the material untouched.
  if (index < 0 || index > 3) return;
  const Setup& s = kSetups[index];
  material.SetOverrideTag("RenderType", s.renderType);
  material.SetInt("_SrcBlend", s.src);
  material.SetInt("_DstBlend", s.dst);
  material.SetInt("_ZWrite", s.zWrite);
  // Switching off matters as much as switching on: a material changed from mode 1 to mode 2 must
  // lose _ALPHATEST_ON.
  const auto keyword = [&material](const char* name, bool on) {
    if (on) {
      material.EnableKeyword(name);
    } else {
      material.DisableKeyword(name);
    }
  };
  keyword("_ALPHATEST_ON", s.alphaTest);
  keyword("_ALPHABLEND_ON", s.alphaBlend);
  keyword("_ALPHAPREMULTIPLY_ON", s.alphaPremultiply);
  material.renderQueue(s.queue);
  if (material.GetTexture("_BumpMap") != nullptr) material.EnableKeyword("_NORMALMAP");
  // A non-zero glossiness is enough by itself; otherwise the property must exist before its
  // texture is asked for.
  if (material.GetFloat("_Glossiness") != 0.0f ||
      (material.HasProperty("_SmoothnessTextureChannel") &&
       material.GetTexture("_SmoothnessTextureChannel") != nullptr)) {
    material.EnableKeyword("_METALLICGLOSSMAP");
  }
  material.EnableKeyword("_SUNDISK_HIGH_QUALITY");
}

bool AssetBundleOptimizer::CanBeCombined(engine::SceneObject* object) {
  if (object == nullptr || !object->activeSelf()) return false;
  // A house marked for merging is accepted before the mesh checks, so it needs no renderer or
  // filter of its own.
  if (auto* house = object->GetComponent<House::HouseModel>(); house && house->includeInMerging)
    return true;
  auto* renderer = object->GetComponent<engine::MeshRenderer>();
  auto* filter = object->GetComponent<engine::MeshFilter>();
  if (renderer == nullptr || filter == nullptr) return false;
  // Objects with a probe, and those on or under a Tool, are kept out of merging.
  if (HasProbe(*object) || object->GetComponentInParent<Tool>(true) != nullptr) return false;
  engine::Mesh* mesh = filter->sharedMesh();
  // The mesh must exist, be shown by an enabled renderer and have readable data; one with no
  // vertices is then refused as well.
  if (mesh == nullptr || !renderer->enabled() || !mesh->isReadable) return false;
  return mesh->vertexCount() > 0;
}

}  // namespace Quorvanta::WebPlatform
