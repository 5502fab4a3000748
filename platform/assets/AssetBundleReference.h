#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/IAssetBundleReference.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/RefRemap.h"
#include "platform/assets/AssetDescriptionFormats.h"

namespace engine {
class Material;
class ParticleSystem;
class SceneObject;
class Shader;
class Transform;
}  // namespace engine

namespace Quorvanta::WebPlatform {

// A scene component naming a gallery asset.
class BaseAssetReference : public engine::Behaviour {
 public:
  std::string asset_id;
};

// One tagged shell of a placed gallery asset.
struct BundleHeirarchyObject {
  BundleHeirarchyObject() = default;
  BundleHeirarchyObject(int32_t id, engine::SceneObject* child) : ID(id), childObject(child) {}
  int32_t ID = 0;
  engine::Ref<engine::SceneObject> childObject;
};

// The tag number a shell shares with its counterpart in the bundle.
class AssetBundleTag : public engine::Behaviour {
 public:
  QV_CLONEABLE(AssetBundleTag)
  int32_t uid = 0;
  engine::Ref<engine::SceneObject> root;
  void RemapRefs(const engine::RefRemap& remap) override { remap(root); }
};

// The gallery record of a gallery asset's top object; nothing reads it.
class AssetBundleRoot : public engine::Behaviour {
 public:
  QV_CLONEABLE(AssetBundleRoot)
  std::string assetId;
  std::string assetName;
  std::string appId;
  std::string categoryId;
  std::string thumbnail_url;
};

// The first enabled instance registers itself; later ones destroy their own object.
class AssetBundleShaderSwapper : public engine::Behaviour {
 public:
  QV_CLONEABLE(AssetBundleShaderSwapper)
  static engine::Ref<engine::Shader>& standardShader();
  static engine::Ref<AssetBundleShaderSwapper>& instance();

  bool windowsApp = false;
  bool webGL = false;
  bool iOS = false;
  bool android = false;
  bool quest = false;

  // Playing, an instance registered, and its Android switch on.
  static bool SwapShader();

  void OnEnable() override;
};

// A placed gallery asset: its object tree of empty shells is rebuilt from the asset's
// bundle (meshes, materials, colliders, particle materials, animators) in the
// `AssetBundle` loading stage, each shell matched to its counterpart by tag number.
class AssetBundleReference : public BaseAssetReference, public IAssetBundleReference {
 public:
  QV_CLONEABLE(AssetBundleReference)
  static constexpr const char* kDownloadError = "There was a problem downloading an asset.";

  void RemapRefs(const engine::RefRemap& remap) override;

  bool AssetGalleryInitDL = false;
  std::string loadControlScenarioParameterName;
  // 0 to 0.98 while downloading; 1 once rebuilt or skipped. Not stored.
  float progress = 0.0f;
  std::vector<BundleHeirarchyObject> children;
  std::string url;
  std::map<std::string, engine::Ref<engine::Material>> instancedMaterials;
  std::optional<AssetPublish::JsonSceneHierarchy> jsonSceneHierarchy;

  // The value of a scenario parameter of the current learning resource ("" when there is
  // none). Set by the launch code; the default knows no parameters.
  static std::function<std::string(const std::string&)>& scenarioParameterValue();

  // Queues the rebuild in the AssetBundle stage (while playing).
  void OnEnable() override;

  // The gated entry point: a gate naming a parameter with an empty value skips the asset.
  void Resurrect(engine::Delegate<> onFinished = {}, engine::Delegate<> onError = {});
  void ResurrectFromIDOrURL(engine::Delegate<> onFinished, engine::Delegate<> onError);
  void ResurrectAsset(engine::Delegate<> onFinished, engine::Delegate<> onError,
                      engine::SceneObject* bundleObject);
  void SuperResurrect(engine::SceneObject* bundleObject);
  std::vector<engine::Material*> ResurrectMaterials(
      const std::vector<engine::Ref<engine::Material>>& sceneMats,
      const std::vector<engine::Ref<engine::Material>>& bundleMats);
  void ResurrectParticleSystem(engine::ParticleSystem* bundleParticleSystem,
                               engine::SceneObject* goToParticle);
  // Depth-first pre-order search for the tag `id` under (and including) `root`.
  static engine::Transform* getChildClone(engine::Transform* root, int32_t id);
  // Appends every tagged object under (and including) `t`, in pre-order.
  void buildChildList(engine::Transform* t);

  bool isResurrected() const override { return progress == 1.0f; }
  void ForceResurrection() { progress = 1.0f; }
  void FalsifyResurrection() { progress = 0.0f; }
  // Every reference on an active object of the loaded scenes is resurrected.
  static bool AssetBundlesAreFinishedLoading();

  void GrabURL();
  void ClearURL() { url.clear(); }
  // Adds a component of `source`'s run-time type to `destination` and copies every public
  // field of `source` into it; null when the copy is not a T (or the type is unknown).
  template <class T>
  static T* CopyComponent(const engine::Component& source, engine::SceneObject& destination) {
    return dynamic_cast<T*>(CopyComponentOf(source, destination));
  }
  static engine::Component* CopyComponentOf(const engine::Component& source,
                                            engine::SceneObject& destination);

 private:
  engine::Material* InstancedMaterial(engine::Material* bundleMat);
};

}  // namespace Quorvanta::WebPlatform
