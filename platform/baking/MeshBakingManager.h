#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/SingletonComponent.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "platform/assets/AssetGalleryRecords.h"
#include "platform/baking/MeshBakingGroup.h"

namespace engine {
class SceneObject;
}

namespace Quorvanta::WebPlatform {

// The baked side of a scene. At run time it fetches the merged scene's gallery record and
// bundle, puts one instance of it into the scene with the local shaders and occlusion
// culling on every merged renderer, and falls the groups back to their own objects when
// the merged scene cannot be had. For authoring it tells whether the groups changed since
// the last bake.
class MeshBakingManager : public AutoGenerateSingleton<MeshBakingManager> {
 public:
  QV_CLONEABLE(MeshBakingManager)

  static constexpr int32_t defaultResolution = 1024;

  std::vector<GroupResolution> groupResolutions;
  // Kept for the authoring tools; not called here.
  std::vector<std::function<void()>> onBakingComplete;
  static inline bool pushWhenComplete = true;
  // The groups of the last bake (ordered by object name) and their transforms then.
  std::vector<engine::Ref<MeshBakingGroup>> MeshGroups;
  std::vector<MeshGroupHierarchy> meshes;
  bool needsToBeRebuilt = false;
  // The merged scene's gallery asset (saved with the scene, at least its id).
  std::shared_ptr<AssetGallery::Asset> asset;
  // True once the merged scene is in or its loading has given up.
  bool finishedLoading = false;
  std::vector<engine::Ref<MeshBakingGroup>> newMeshGroup;
  std::vector<MeshGroupHierarchy> newMeshHierarchy;
  engine::Ref<engine::SceneObject> mergedScene;

  // The creation step does nothing (no duplicate removal).
  void Awake() override {}
  void Initialize() {}

  // Starts loading the merged scene while playing.
  void OnJsonLoad();
  void UpdateAsset(std::shared_ptr<AssetGallery::Asset> newAsset);
  void Resurrect();
  void OnFinishedCallback(engine::SceneObject* root);
  // The record fetch's error report: the empty text after a success is not an error.
  void OnCallbackError(const std::string& error);
  // The bundle lookup or download failed.
  void OnCallbackError();
  bool AssetExistsOnServer() const { return asset && !asset->assetbundle_url.empty(); }

  // Authoring: whether the groups changed since the last bake (house models marked for
  // merging get group 99 on the way). Destroys the manager's own object and gives false
  // in a scene without groups and house models.
  bool CheckForRebuild();
  // Authoring: adopts the groups of CheckForRebuild as the new baseline when they
  // changed, then calls `callback` with "".
  void GrabMeshGroups(engine::Delegate<std::string> callback);

 private:
  void FallBack();
};

}  // namespace Quorvanta::WebPlatform
