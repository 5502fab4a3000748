/*
 * Records where a group's objects stand, and hides or shows the group's own renderers and bundle
 * references. Hiding fills two lists that showing later walks, so showing has an effect only after
 * hiding. Separately, outside play, a routine started on waking holds back the flag that allows
 * baking until the references in the scene report themselves rebuilt.
 */
#include "platform/baking/MeshBakingGroup.h"

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Find.h"
#include "platform/assets/AssetBundleReference.h"

namespace Quorvanta::WebPlatform {

QV_REGISTER_TYPES(MeshBakingGroup) {
  engine::RegisterStruct<GroupResolution>("Quorvanta.WebPlatform.GroupResolution", kSystemModule,
                                          registry)
      .Field("groupNumber", &GroupResolution::groupNumber)
      .Field("compressedResolution", &GroupResolution::compressedResolution)
      .Field("atlasSize", &GroupResolution::atlasSize)
      .Field("projectionSize", &GroupResolution::projectionSize);
  engine::RegisterClass<MeshBakingGroup>("Quorvanta.WebPlatform.MeshBakingGroup", kSystemModule,
                                         registry)
      .Base<engine::Behaviour>()
      .Field("meshBakingGroup", &MeshBakingGroup::meshBakingGroup)
      .Field("groupName", &MeshBakingGroup::groupName)
      .Field("baked", &MeshBakingGroup::baked)
      .Field("meshReadyForApproval", &MeshBakingGroup::meshReadyForApproval)
      .Field("markForDelete", &MeshBakingGroup::markForDelete)
      .Field("markForBake", &MeshBakingGroup::markForBake)
      .Field("considerMeshUVs", &MeshBakingGroup::considerMeshUVs)
      .Field("blendNonTextureProperties", &MeshBakingGroup::blendNonTextureProperties)
      .Field("maxAtlasSize", &MeshBakingGroup::maxAtlasSize)
      .Field("atlasPadding", &MeshBakingGroup::atlasPadding)
      .Field("canBeBaked", &MeshBakingGroup::canBeBaked);
}

MeshGroupHierarchy::MeshGroupHierarchy(MeshBakingGroup* group) : meshBakingGroup(group) {
  // A null group leaves the list of transforms empty.
  if (group != nullptr) AddToMeshGroup(group->transform());
}

void MeshGroupHierarchy::AddToMeshGroup(engine::Transform* transform) {
  // The transform given is recorded without an activity test; only children are tested. An
  // inactive child therefore drops out with its whole subtree, even if objects below it are active
  // themselves.
  objs.push_back(SerializedTransform{transform, transform->position(), transform->rotation()});
  for (int32_t i = 0; i < transform->childCount(); ++i) {
    engine::Transform* child = transform->GetChild(i);
    if (child->sceneObject()->activeSelf()) AddToMeshGroup(child);
  }
}

void MeshBakingGroup::Awake() {
  if (!engine::Application::isPlaying()) StartRoutine(WaitForAssetBundles());
}

engine::Routine MeshBakingGroup::WaitForAssetBundles() {
  // The search runs afresh at each check, so references that appear during the wait are waited for
  // too. A scene without references is ready at the first check.
  auto ready = engine::Wait::Until([] {
    for (AssetBundleReference* reference :
         engine::FindObjectsOfType<AssetBundleReference>(/*includeInactive=*/true)) {
      if (!reference->isResurrected()) return false;
    }
    return true;
  });
  co_await ready;
  OnAssetsLoaded();
}

void MeshBakingGroup::DisableMeshRenderers() {
  // Emptying both lists first keeps a second call from holding the same components twice.
  abrs.clear();
  mrs.clear();
  for (AssetBundleReference* reference : GetComponentsInChildren<AssetBundleReference>()) {
    reference->enabled(false);
    reference->ForceResurrection();
    abrs.emplace_back(reference);
  }
  for (engine::MeshRenderer* renderer : GetComponentsInChildren<engine::MeshRenderer>()) {
    renderer->enabled(false);
    mrs.emplace_back(renderer);
  }
}

void MeshBakingGroup::ReverseDisabling() {
  for (const engine::Ref<AssetBundleReference>& reference : abrs) {
    // The component may have been destroyed since it was hidden, so each reference is tested
    // before use.
    if (!reference) continue;
    reference->enabled(true);
    // Hiding forced the rebuilt state, so that state is withdrawn before the rebuild is asked for.
    // The lists stay filled, and another call repeats the work.
    reference->FalsifyResurrection();
    reference->Resurrect();
  }
  for (const engine::Ref<engine::MeshRenderer>& renderer : mrs) {
    if (renderer) renderer->enabled(true);
  }
}

}  // namespace Quorvanta::WebPlatform
