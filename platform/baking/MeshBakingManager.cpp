/*
 * Loads a merged scene in play and detects changed groups for authoring. Loading runs as a chain
 * of callbacks: the record is fetched, its id asks for the bundle, and the bundle's root is
 * instantiated once; either failure path can send the groups back to their own objects. Authoring
 * compares a fresh snapshot of groups and transforms with the stored one, and adopts the fresh one
 * when they differ.
 */
#include "platform/baking/MeshBakingManager.h"

#include <algorithm>

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Find.h"
#include "engine/scene/Instantiate.h"
#include "house/HouseModel.h"
#include "platform/assets/AssetBridge.h"
#include "platform/assets/AssetBundlerSingleton.h"
#include "platform/baking/OcclusionCullingLod.h"

namespace Quorvanta::WebPlatform {

QV_REGISTER_TYPES(MeshBakingManager) {
  engine::RegisterClass<MeshBakingManager>("Quorvanta.WebPlatform.MeshBakingManager", kSystemModule,
                                           registry)
      .Base<engine::Behaviour>()
      .Field("groupResolutions", &MeshBakingManager::groupResolutions)
      .Field("MeshGroups", &MeshBakingManager::MeshGroups)
      .Field("needsToBeRebuilt", &MeshBakingManager::needsToBeRebuilt)
      .Field("asset", &MeshBakingManager::asset)
      .Method("OnJsonLoad", &MeshBakingManager::OnJsonLoad);
}

// --- Run time

void MeshBakingManager::OnJsonLoad() {
  if (!engine::Application::isPlaying()) return;
  // The callbacks may run after this component is gone, so they hold a reference they can test
  // instead of a bare this.
  engine::Ref<MeshBakingManager> self(this);
  AssetBridge::GetAsset(
      asset ? *asset : AssetGallery::Asset(),
      [self](std::shared_ptr<AssetGallery::Asset> record) {
        if (self) self->UpdateAsset(std::move(record));
      },
      {},
      [self](std::string error) {
        if (self) self->OnCallbackError(error);
      });
}

void MeshBakingManager::UpdateAsset(std::shared_ptr<AssetGallery::Asset> newAsset) {
  asset = std::move(newAsset);
  Resurrect();
}

void MeshBakingManager::Resurrect() {
  engine::Ref<MeshBakingManager> self(this);
  AssetBundlerSingleton::Instance()->GetAssetBundleByID(
      asset ? asset->id : std::string(),
      [self] {
        if (self) self->OnCallbackError();
      },
      [self](engine::SceneObject* root) {
        if (self) self->OnFinishedCallback(root);
      });
}

void MeshBakingManager::OnFinishedCallback(engine::SceneObject* root) {
  // A merged scene already in place is kept, so a repeated load adds no second instance. A null
  // root adds nothing either, yet loading still counts as finished.
  if (!mergedScene && root != nullptr) {
    engine::Transform* source = root->transform();
    engine::SceneObject* instance =
        engine::Instantiate(root, source->position(), source->rotation());
    mergedScene = instance;
    if (instance != nullptr) {
      for (engine::MeshRenderer* renderer :
           instance->GetComponentsInChildren<engine::MeshRenderer>()) {
        for (const engine::Ref<engine::Material>& material : renderer->sharedMaterials()) {
          if (!material || material->shader() == nullptr) continue;
          // The shader that came with the bundle is replaced by the local one of the same name. A
          // name not known locally keeps the bundle's shader.
          const std::string name = material->shader()->name();
          if (engine::Shader::Exists(name)) material->shader(engine::Shader::Find(name));
        }
        if (renderer->GetComponent<OcclusionCullingLod>() == nullptr)
          renderer->sceneObject()->AddComponent<OcclusionCullingLod>();
      }
    }
  }
  finishedLoading = true;
}

void MeshBakingManager::OnCallbackError(const std::string& error) {
  // Empty text skips the fallback but still marks loading as finished.
  if (!error.empty()) FallBack();
  finishedLoading = true;
}

void MeshBakingManager::OnCallbackError() {
  FallBack();
  finishedLoading = true;
}

void MeshBakingManager::FallBack() {
  // Inactive groups are included. A group that never hid anything has empty lists, so the call
  // does nothing to it.
  for (MeshBakingGroup* group : engine::FindObjectsOfType<MeshBakingGroup>(true))
    group->ReverseDisabling();
}

// --- Authoring

bool MeshBakingManager::CheckForRebuild() {
  // The flag is only cleared here; the answer goes out as the return value, and GrabMeshGroups
  // stores it.
  needsToBeRebuilt = false;
  newMeshGroup.clear();
  newMeshHierarchy.clear();
  const std::vector<MeshBakingGroup*> groups = engine::FindObjectsOfType<MeshBakingGroup>(true);
  const std::vector<House::HouseModel*> houses = engine::FindObjectsOfType<House::HouseModel>(true);
  if (groups.empty() && houses.empty()) {
    engine::Object::DestroyImmediate(sceneObject());
    return false;
  }
  for (House::HouseModel* house : houses) {
    if (!house->includeInMerging) continue;
    auto* group = house->GetComponent<MeshBakingGroup>();
    if (group == nullptr) group = house->sceneObject()->AddComponent<MeshBakingGroup>();
    group->meshBakingGroup = MeshBakingGroup::kHouseGroup;
  }
  // Searched again because the loop above may just have added groups to house models.
  for (MeshBakingGroup* group : engine::FindObjectsOfType<MeshBakingGroup>(true)) {
    newMeshGroup.emplace_back(group);
    newMeshHierarchy.emplace_back(group);
  }
  // Sorting by name lets the lists be compared position by position, whatever order the search
  // gave. The hierarchies stay unsorted, as they are matched by object further down.
  std::stable_sort(newMeshGroup.begin(), newMeshGroup.end(),
                   [](const engine::Ref<MeshBakingGroup>& a,
                      const engine::Ref<MeshBakingGroup>& b) { return a->name() < b->name(); });

  // A missing record or empty id counts as a change, since there is no merged scene to keep. With
  // stored names A, C and fresh names A, B, the counts agree but the loop stops at index 1 and a
  // rebuild is due.
  bool same = newMeshGroup.size() == MeshGroups.size() &&
              newMeshHierarchy.size() == meshes.size() && asset && !asset->id.empty();
  for (size_t i = 0; same && i < newMeshGroup.size(); ++i) {
    same = newMeshGroup[i] && MeshGroups[i] && newMeshGroup[i]->name() == MeshGroups[i]->name();
  }
  bool result = !same;
  // Without stored transforms there is nothing to compare for movement, so the answer so far
  // stands.
  if (meshes.empty()) return result;
  for (const MeshGroupHierarchy& fresh : newMeshHierarchy) {
    const auto old = std::find_if(meshes.begin(), meshes.end(), [&](const MeshGroupHierarchy& m) {
      return m.meshBakingGroup && fresh.meshBakingGroup &&
             m.meshBakingGroup->sceneObject() == fresh.meshBakingGroup->sceneObject();
    });
    if (old == meshes.end()) continue;
    for (const SerializedTransform& now : fresh.objs) {
      const auto then =
          std::find_if(old->objs.begin(), old->objs.end(),
                       [&](const SerializedTransform& t) { return t.obj == now.obj; });
      if (then == old->objs.end()) continue;
      // Movement can only turn the answer to true; a change found above is never taken back.
      if (!(then->position == now.position) || !(then->rotation == now.rotation)) result = true;
    }
  }
  return result;
}

void MeshBakingManager::GrabMeshGroups(engine::Delegate<std::string> callback) {
  needsToBeRebuilt = CheckForRebuild();
  if (!needsToBeRebuilt) return;
  // The fresh lists become the baseline that the next CheckForRebuild compares against.
  MeshGroups = newMeshGroup;
  meshes = newMeshHierarchy;
  for (const engine::Ref<MeshBakingGroup>& group : MeshGroups) {
    if (!group) continue;
    // Entries added in earlier turns are seen here, so groups sharing a number get one entry. With
    // no settings yet, groups numbered 3, 3 and 99 add two entries; numbers already listed keep
    // their settings.
    const bool known = std::any_of(
        groupResolutions.begin(), groupResolutions.end(),
        [&](const GroupResolution& r) { return r.groupNumber == group->meshBakingGroup; });
    if (!known) {
      GroupResolution resolution;
      resolution.groupNumber = group->meshBakingGroup;
      resolution.compressedResolution = defaultResolution;
      groupResolutions.push_back(resolution);
    }
  }
  // Reached only when a rebuild is due; an unchanged scene returns earlier without calling back.
  callback(std::string());
}

}  // namespace Quorvanta::WebPlatform
