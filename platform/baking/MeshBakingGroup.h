#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Routine.h"
#include "platform/assets/TextureLoader.h"

namespace engine {
class MeshRenderer;
}

namespace Quorvanta::WebPlatform {

class AssetBundleReference;
class MeshBakingGroup;

// The merging settings of one group number, read by the authoring tool's combiner.
struct GroupResolution {
  int32_t groupNumber = 0;
  int32_t compressedResolution = 1024;
  int32_t atlasSize = 2048;
  int32_t projectionSize = 512;
};

// A group's transforms at a bake: the group's object and its active descendants (the
// object first, then depth first) with their world position and rotation.
struct MeshGroupHierarchy {
  MeshGroupHierarchy() = default;
  explicit MeshGroupHierarchy(MeshBakingGroup* group);

  engine::Ref<MeshBakingGroup> meshBakingGroup;
  std::vector<SerializedTransform> objs;

  void AddToMeshGroup(engine::Transform* transform);
};

// Marks a subtree whose meshes the authoring tools merge into one merged scene. Once the
// merged scene stands in for it, the group can hide its own renderers and asset-bundle
// references, and show them again when the merged scene cannot be had.
class MeshBakingGroup : public engine::Behaviour {
 public:
  QV_CLONEABLE(MeshBakingGroup)

  // The group number house models get.
  static constexpr int32_t kHouseGroup = 99;

  int32_t meshBakingGroup = 0;
  std::string groupName;
  bool baked = false;
  bool meshReadyForApproval = false;
  bool markForDelete = false;
  bool markForBake = false;
  bool considerMeshUVs = false;
  bool blendNonTextureProperties = false;
  int32_t maxAtlasSize = 2048;
  int32_t atlasPadding = 1;
  // Set once every asset-bundle reference of the open scene is rebuilt (authoring).
  bool canBeBaked = false;
  // What DisableMeshRenderers hid; never saved.
  std::vector<engine::Ref<AssetBundleReference>> abrs;
  std::vector<engine::Ref<engine::MeshRenderer>> mrs;

  // In the authoring host (not playing), waits for the open scene's bundles.
  void Awake() override;

  // Hides the group's asset-bundle references (marked rebuilt) and mesh renderers.
  void DisableMeshRenderers();
  // Shows what DisableMeshRenderers hid and rebuilds the references.
  void ReverseDisabling();
  engine::Routine WaitForAssetBundles();
  void OnAssetsLoaded() { canBeBaked = true; }
};

}  // namespace Quorvanta::WebPlatform
