#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/SingletonComponent.h"
#include "engine/core/Ref.h"
#include "platform/assets/S3Texture.h"

namespace engine {
class Material;
class SceneObject;
class Transform;
}  // namespace engine

namespace Quorvanta::WebPlatform {

// What objects of one batch share.
struct AssetFilter {
  int32_t mergingGroup = 0;
  engine::Ref<engine::Material> referenceMaterial;
};

// Objects to be merged together.
class AssetBatch {
 public:
  AssetFilter filterRules;
  std::vector<engine::Ref<engine::SceneObject>> objectsInBatch;
  bool baked = false;

  // Appends the object once, here and in the optimiser's includedInBatches.
  void AddToBatch(engine::SceneObject* object);
};

// Authoring aids for merging a scene into bundles: which objects may be combined,
// batches of objects, clearing occlusion marks, and materials set up for a blend mode.
class AssetBundleOptimizer : public AutoGenerateSingleton<AssetBundleOptimizer> {
 public:
  QV_CLONEABLE(AssetBundleOptimizer)

  static constexpr const char* bundleBasePath = "Assets/MergedScenes/";

  std::vector<AssetBatch> batches;
  std::vector<engine::Ref<engine::SceneObject>> includedInBatches;
  std::vector<engine::Ref<engine::SceneObject>> bakedObjects;
  float floatValueThreshold = 0.1f;
  int32_t currentMeshId = 0;
  int32_t totalMeshes = 0;
  static inline std::function<void()> onFinishedCallback;

  // For the child's object and then its parent's: the tag "Occluded" becomes
  // "Untagged", the layer "Occludee" becomes "Default", occlusion culling is removed.
  static void ClearTagsAndLayers(engine::Transform* child);
  static void SetupMaterialWithBlendMode(engine::Material& material, S3Texture::BlendMode mode);
  // An active object with a merged house model, or with an enabled mesh renderer over a
  // readable mesh of at least one vertex, and no probe or tool (on it or above it).
  static bool CanBeCombined(engine::SceneObject* object);
};

}  // namespace Quorvanta::WebPlatform
