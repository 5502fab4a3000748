/*
 * Refills placeholder scene objects with the meshes, materials, particles, colliders and animators
 * of a downloaded asset bundle. Enabling a reference in play mode registers it as a loading
 * object; Resurrect then decides whether to load, the bundle store answers by URL or by id, and
 * SuperResurrect pairs each listed child with the bundle object that carries the same tag id. The
 * loading stage watches `progress`, which reaches 1 when the rebuild ends or the load is skipped.
 * Materials made during a rebuild are shared between children by name.
 */
#include "platform/assets/AssetBundleReference.h"

#include <exception>
#include <memory>
#include <typeindex>

#include "core/ScenarioStages.h"
#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/reflect/ComponentFactory.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Find.h"
#include "platform/DownloadedDataDebug.h"
#include "platform/assets/AssetBundlerSingleton.h"
#include "platform/assets/MaterialHelper.h"

namespace Quorvanta::WebPlatform {

// CopyComponentOf walks these registrations, so a field left out here is not carried over to a
// copied component.
QV_REGISTER_TYPES(AssetBundleReference) {
  engine::RegisterClass<BaseAssetReference>("Quorvanta.WebPlatform.BaseAssetReference",
                                            kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("asset_id", &BaseAssetReference::asset_id);
  engine::RegisterStruct<BundleHeirarchyObject>("Quorvanta.WebPlatform.BundleHeirarchyObject",
                                                kSystemModule, registry)
      .Field("ID", &BundleHeirarchyObject::ID)
      .Field("childObject", &BundleHeirarchyObject::childObject);
  engine::RegisterClass<AssetBundleReference>("Quorvanta.WebPlatform.AssetBundleReference",
                                              kSystemModule, registry)
      .Base<BaseAssetReference>()
      .Field("AssetGalleryInitDL", &AssetBundleReference::AssetGalleryInitDL)
      .Field("loadControlScenarioParameterName",
             &AssetBundleReference::loadControlScenarioParameterName)
      .Field("progress", &AssetBundleReference::progress)
      .NonSerialized()
      .Field("children", &AssetBundleReference::children)
      .Field("url", &AssetBundleReference::url)
      .Field("jsonSceneHierarchy", &AssetBundleReference::jsonSceneHierarchy);
  engine::RegisterClass<AssetBundleTag>("Quorvanta.WebPlatform.AssetBundleTag", kSystemModule,
                                        registry)
      .Base<engine::Behaviour>()
      .Field("uid", &AssetBundleTag::uid)
      .Field("root", &AssetBundleTag::root);
  engine::RegisterClass<AssetBundleRoot>("Quorvanta.WebPlatform.AssetBundleRoot", kSystemModule,
                                         registry)
      .Base<engine::Behaviour>()
      .Field("assetId", &AssetBundleRoot::assetId)
      .Field("assetName", &AssetBundleRoot::assetName)
      .Field("appId", &AssetBundleRoot::appId)
      .Field("categoryId", &AssetBundleRoot::categoryId)
      .Field("thumbnail_url", &AssetBundleRoot::thumbnail_url);
  engine::RegisterClass<AssetBundleShaderSwapper>("Quorvanta.WebPlatform.AssetBundleShaderSwapper",
                                                  kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("windowsApp", &AssetBundleShaderSwapper::windowsApp)
      .Field("webGL", &AssetBundleShaderSwapper::webGL)
      .Field("iOS", &AssetBundleShaderSwapper::iOS)
      .Field("android", &AssetBundleShaderSwapper::android)
      .Field("quest", &AssetBundleShaderSwapper::quest);
}

namespace {

// One guarded step of a rebuild: a failure skips that step only.
template <class F>
void Step(const char* what, F&& step) {
  // Only exceptions derived from std::exception are caught. What the step changed before it threw
  // stays changed, and the next step still runs.
  try {
    step();
  } catch (const std::exception& e) {
    engine::Log::WarningFormat("Asset rebuild: the {0} step was skipped: {1}", what, e.what());
  }
}

// InstancedMaterial puts DontSave on the copies it makes from shader variants. The flag lets a
// later rebuild tell them from the scene's own materials, which it must keep.
bool MadeAtRunTime(const engine::Material* m) {
  return engine::HasFlag(m->hideFlags(), engine::HideFlags::DontSave);
}

}  // namespace

// --- The shader swapper.

engine::Ref<engine::Shader>& AssetBundleShaderSwapper::standardShader() {
  static engine::Ref<engine::Shader> shader;
  return shader;
}

engine::Ref<AssetBundleShaderSwapper>& AssetBundleShaderSwapper::instance() {
  static engine::Ref<AssetBundleShaderSwapper> registered;
  return registered;
}

// Outside play mode, or before a swapper has registered, the answer is false; of the platform
// flags only `android` counts.
bool AssetBundleShaderSwapper::SwapShader() {
  AssetBundleShaderSwapper* registered = instance().get();
  return engine::Application::isPlaying() && registered != nullptr && registered->android;
}

// The first swapper to be enabled registers itself. A further one destroys its whole scene object,
// not just this component, while enabling the registered one again changes nothing but the
// looked-up shader.
void AssetBundleShaderSwapper::OnEnable() {
  standardShader() = engine::Shader::Find("Standard");
  AssetBundleShaderSwapper* registered = instance().get();
  if (registered == nullptr) {
    instance() = this;
  } else if (registered != this) {
    engine::Object::Destroy(sceneObject());
  }
}

// --- The reference.

std::function<std::string(const std::string&)>& AssetBundleReference::scenarioParameterValue() {
  // The default answers with empty text, which Resurrect takes as a reason not to load. Until a
  // real lookup is assigned, a reference with a control parameter is therefore skipped in play
  // mode.
  static std::function<std::string(const std::string&)> lookup = [](const std::string&) {
    return std::string();
  };
  return lookup;
}

// Only the object references are remapped. The ids stay, because they match tags inside the bundle
// and not objects in the scene.
void AssetBundleReference::RemapRefs(const engine::RefRemap& remap) {
  for (auto& child : children)
    remap(child.childObject);
}

void AssetBundleReference::OnEnable() {
  // Outside play mode nothing loads by itself, though Resurrect can still be called directly.
  if (!engine::Application::isPlaying()) return;
  // The progress function may be polled after this component is gone, so it holds a Ref and not
  // `this`. A reference that no longer exists reports 1 and so does not hold up the loading stage.
  engine::Ref<AssetBundleReference> self(this);
  ScenarioStages::AddLoadingObject(
      Json::LoadingBucket::Bucket::AssetBundle,
      engine::Delegate<>(this,
                         [this] {
                           // Loading at scenario start has no fallback: an error from the store or
                           // from the rebuild is handed on as fatal.
                           Resurrect({}, engine::Delegate<>(this, [] {
                                       ScenarioStages::HandleFatalError(kDownloadError);
                                     }));
                         }),
      [self] {
        AssetBundleReference* reference = self.get();
        return reference != nullptr ? reference->progress : 1.0f;
      },
      1.0f);
}

// Decides whether to load at all. A skipped reference sets `progress` to 1 and calls neither
// callback, so a caller that must know when it is done has to look at `progress` too.
void AssetBundleReference::Resurrect(engine::Delegate<> onFinished, engine::Delegate<> onError) {
  if (!alive() || sceneObject() == nullptr || !sceneObject()->alive()) {
    progress = 1.0f;
    return;
  }
  // The control parameter applies only in play mode; without a parameter name the load is
  // unconditional.
  if (loadControlScenarioParameterName.empty() || !engine::Application::isPlaying()) {
    ResurrectFromIDOrURL(std::move(onFinished), std::move(onError));
    return;
  }
  const std::string value = scenarioParameterValue()(loadControlScenarioParameterName);
  // Just an empty value prevents the load; text such as "0" or "false" is not empty and lets it go
  // on.
  if (value.empty()) {
    progress = 1.0f;
    return;
  }
  ResurrectFromIDOrURL(std::move(onFinished), std::move(onError));
}

void AssetBundleReference::ResurrectFromIDOrURL(engine::Delegate<> onFinished,
                                                engine::Delegate<> onError) {
  // Answers for a reference destroyed meanwhile are skipped.
  engine::Delegate<> failed(this, [onError] { onError(); });
  // The done report may come after the rebuild (a bundle answered inside the download's
  // completion): it must not take `progress` back below 1.
  ProgressCallback onProgress(this, [this](float p, bool) {
    // A download at 0.5 shows as 0.49 and a complete one as 0.98. The remainder is left for the
    // rebuild, which sets 1 itself, so that waiting code does not go on with unfilled objects.
    if (progress < 1.0f) progress = p * 0.98f;
  });
  AssetBundlerSingleton::FinishedCallback arrived(
      this, [this, onFinished, onError](engine::SceneObject* root) {
        ResurrectAsset(onFinished, onError, root);
      });
  AssetBundlerSingleton* store = AssetBundlerSingleton::Instance();
  // The id serves when no URL is stored, and outside play mode even when one is. The stored URL is
  // relative, so the platform's folder is put before it.
  if (url.empty() || !engine::Application::isPlaying()) {
    store->GetAssetBundleByID(asset_id, failed, arrived, onProgress);
  } else {
    store->GetAssetBundleByURL(AssetBundlerSingleton::GetPlatformFolder() + url, failed, arrived,
                               onProgress);
  }
}

// onFinished runs inside the try as well, so an exception it throws is logged as a failed rebuild
// and followed by onError.
void AssetBundleReference::ResurrectAsset(engine::Delegate<> onFinished, engine::Delegate<> onError,
                                          engine::SceneObject* bundleObject) {
  try {
    SuperResurrect(bundleObject);
    onFinished();
  } catch (const std::exception& e) {
    engine::Log::ErrorFormat("Asset {0} did not rebuild: {1}", asset_id, e.what());
    onError();
  }
}

// Without a bundle object no child finds a counterpart: all are passed over, and `progress` still
// becomes 1. The material map is cleared first so that results of an earlier rebuild are not
// reused.
void AssetBundleReference::SuperResurrect(engine::SceneObject* bundleObject) {
  instancedMaterials.clear();
  engine::Transform* bundleRoot = bundleObject != nullptr ? bundleObject->transform() : nullptr;
  // Loops over a copy, so code run by a step can change `children` without invalidating the
  // iteration.
  for (const BundleHeirarchyObject& entry : std::vector<BundleHeirarchyObject>(children)) {
    engine::SceneObject* shell = entry.childObject.get();
    if (shell == nullptr) continue;
    engine::Transform* found =
        bundleRoot != nullptr ? getChildClone(bundleRoot, entry.ID) : nullptr;
    engine::SceneObject* twin = found != nullptr ? found->sceneObject() : nullptr;
    if (twin == nullptr) continue;  // every step needs the counterpart

    Step("mesh", [&] {
      auto* to = shell->GetComponent<engine::MeshFilter>();
      auto* from = twin->GetComponent<engine::MeshFilter>();
      if (to != nullptr && from != nullptr) to->sharedMesh(from->sharedMesh());
    });
    // The scene's current materials are passed along with the bundle's because ResurrectMaterials
    // may keep some of them.
    Step("renderer", [&] {
      auto* to = shell->GetComponent<engine::MeshRenderer>();
      auto* from = twin->GetComponent<engine::MeshRenderer>();
      if (to != nullptr && from != nullptr)
        to->sharedMaterials(ResurrectMaterials(to->sharedMaterials(), from->sharedMaterials()));
    });
    // Only the bundle side needs a particle system here; ResurrectParticleSystem adds the missing
    // components to the shell.
    Step("particles", [&] {
      if (auto* particles = twin->GetComponent<engine::ParticleSystem>())
        ResurrectParticleSystem(particles, shell);
    });
    Step("skinned renderer", [&] {
      auto* to = shell->GetComponent<engine::SkinnedMeshRenderer>();
      auto* from = twin->GetComponent<engine::SkinnedMeshRenderer>();
      if (to == nullptr || from == nullptr) return;
      to->sharedMesh(from->sharedMesh());
      to->sharedMaterials(ResurrectMaterials(to->sharedMaterials(), from->sharedMaterials()));
    });
    Step("collider", [&] {
      auto* filter = twin->GetComponent<engine::MeshFilter>();
      if (auto* collider = shell->GetComponent<engine::MeshCollider>()) {
        auto* twinCollider = twin->GetComponent<engine::MeshCollider>();
        // The collision mesh comes from the counterpart's collider, or else from its mesh filter.
        // If neither has one, the shell's collider is set to null.
        engine::Mesh* mesh = twinCollider != nullptr ? twinCollider->sharedMesh() : nullptr;
        if (mesh == nullptr && filter != nullptr) mesh = filter->sharedMesh();
        collider->sharedMesh(mesh);
      } else if (AssetGalleryInitDL && filter != nullptr && filter->sharedMesh() != nullptr) {
        shell->AddComponent<engine::MeshCollider>()->sharedMesh(filter->sharedMesh());
      }
    });
    Step("animator", [&] {
      auto* to = shell->GetComponent<engine::Animator>();
      auto* from = twin->GetComponent<engine::Animator>();
      if (to == nullptr || from == nullptr) return;
      to->avatar = from->avatar;
      to->runtimeAnimatorController = from->runtimeAnimatorController;
    });
  }
  // Set after the last child, even when single steps were skipped. From here on the download's
  // progress callback leaves the value alone.
  progress = 1.0f;
  if (DownloadedDataDebug* report = DownloadedDataDebug::instance.get())
    report->StopProcessingForAsset(url);
  // Cleared last because the collider step and ResurrectMaterials read it for each child. A
  // further rebuild then adds no colliders and keeps the scene's own materials.
  AssetGalleryInitDL = false;
}

// Tries in turn a result already made under this name, the recorded scene JSON, a copy of a local
// shader variant, and finally the bundle's own material on a local shader. A null material gives
// null.
engine::Material* AssetBundleReference::InstancedMaterial(engine::Material* bundleMat) {
  if (bundleMat == nullptr) return nullptr;
  const std::string name = bundleMat->name();
  // The name is the only key, so two bundle materials with the same name share the first one's
  // result. An entry whose material no longer exists is made anew.
  if (auto made = instancedMaterials.find(name); made != instancedMaterials.end()) {
    if (engine::Material* m = made->second.get()) return m;
  }
  engine::Material* result = nullptr;
  engine::Shader* shader = bundleMat->shader();
  const bool noShader = shader == nullptr || shader->isErrorShader();
  // The JSON is consulted only when the shader is missing or is the error shader; if it yields
  // nothing, the branches below still apply.
  if (jsonSceneHierarchy && noShader)
    result = MaterialHelper::ResurrectMaterialFromJson(*jsonSceneHierarchy, *bundleMat);
  // The name is searched for "Standard" anywhere, so "Standard (Specular setup)" qualifies too. A
  // missing shader also ends up here, while an error shader without that word in its name goes on
  // to the last branch.
  if (result == nullptr &&
      (shader == nullptr || shader->name().find("Standard") != std::string::npos)) {
    std::vector<engine::Material*> variants;
    for (const auto& v : MaterialHelper::ShaderVariants())
      variants.push_back(v.get());
    // A copy is made so that the shared variant keeps its own properties when those of the
    // bundle's material are written over it.
    result =
        engine::Material::Copy(*MaterialHelper::BestMatch(bundleMat->shaderKeywords(), variants));
    result->name(name);
    result->hideFlags(engine::HideFlags::DontSave);
    MaterialHelper::CopyProperties(*result, *bundleMat);
  }
  if (result == nullptr) {
    // Another shader: the bundle's material on the local shader of that name.
    if (shader != nullptr) bundleMat->shader(engine::Shader::Find(shader->name()));
    // No copy is made in this case: the bundle's material is itself changed and handed to the
    // scene.
    result = bundleMat;
  }
  instancedMaterials[name] = result;
  return result;
}

std::vector<engine::Material*> AssetBundleReference::ResurrectMaterials(
    const std::vector<engine::Ref<engine::Material>>& sceneMats,
    const std::vector<engine::Ref<engine::Material>>& bundleMats) {
  // The bundle decides the number of slots. With scene materials {A, B}, where only B was made at
  // run time, and bundle materials {X, Y, Z}, a later rebuild gives A, then the results for Y and
  // Z.
  std::vector<engine::Material*> result(bundleMats.size(), nullptr);
  for (std::size_t i = 0; i < bundleMats.size(); ++i) {
    engine::Material* own = i < sceneMats.size() ? sceneMats[i].get() : nullptr;
    // The scene's own material wins unless AssetGalleryInitDL is set; empty slots and run-time
    // copies are filled from the bundle.
    if (!AssetGalleryInitDL && own != nullptr && !MadeAtRunTime(own)) {
      result[i] = own;
      continue;
    }
    result[i] = InstancedMaterial(bundleMats[i].get());
  }
  return result;
}

void AssetBundleReference::ResurrectParticleSystem(engine::ParticleSystem* bundleParticleSystem,
                                                   engine::SceneObject* goToParticle) {
  auto* particles = goToParticle->GetComponent<engine::ParticleSystem>();
  if (particles == nullptr) particles = goToParticle->AddComponent<engine::ParticleSystem>();
  // Stopped while its renderer's materials are exchanged; it starts again at the end only if its
  // own playOnAwake is set.
  particles->Stop();
  auto* to = goToParticle->GetComponent<engine::ParticleSystemRenderer>();
  if (to == nullptr) to = goToParticle->AddComponent<engine::ParticleSystemRenderer>();
  if (auto* from =
          bundleParticleSystem->sceneObject()->GetComponent<engine::ParticleSystemRenderer>())
    to->sharedMaterials(from->sharedMaterials());
  for (const auto& ref : to->sharedMaterials()) {
    engine::Material* m = ref.get();
    if (m == nullptr || m->shader() == nullptr) continue;
    // The shader that came with the bundle is replaced by the local one of the same name. These
    // materials bypass InstancedMaterial, so the change is made on the bundle's materials
    // themselves.
    m->shader(engine::Shader::Find(m->shader()->name()));
    // HasProperty is asked first because a shader need not have _Mode. The queue is set after the
    // shader has been exchanged.
    if (m->HasProperty("_Mode") && m->GetFloat("_Mode") == 2.0f) m->renderQueue(3000);
  }
  if (particles->main.playOnAwake) particles->Play();
}

// Searches depth first, the root included, and returns the first match. If an id occurs twice, the
// one under the earlier sibling wins, however deep it lies.
engine::Transform* AssetBundleReference::getChildClone(engine::Transform* root, int32_t id) {
  if (root == nullptr) return nullptr;
  auto tagged = [id](engine::Transform* t) {
    auto* tag = t->sceneObject()->GetComponent<AssetBundleTag>();
    return tag != nullptr && tag->uid == id;
  };
  if (tagged(root)) return root;
  for (int32_t i = 0; i < root->childCount(); ++i) {
    engine::Transform* child = root->GetChild(i);
    if (tagged(child)) return child;
    if (engine::Transform* found = getChildClone(child, id)) return found;
  }
  return nullptr;
}

// Adds to `children` without clearing it, so a second run over the same tree lists its objects
// twice. An untagged object is left out, but its descendants are still visited.
void AssetBundleReference::buildChildList(engine::Transform* t) {
  if (t == nullptr) return;
  if (auto* tag = t->sceneObject()->GetComponent<AssetBundleTag>())
    children.emplace_back(tag->uid, t->sceneObject());
  for (int32_t i = 0; i < t->childCount(); ++i)
    buildChildList(t->GetChild(i));
}

// A single unfinished reference makes this false; a scene with no references counts as finished.
bool AssetBundleReference::AssetBundlesAreFinishedLoading() {
  for (auto* reference : engine::FindObjectsOfType<AssetBundleReference>(false)) {
    if (!reference->isResurrected()) return false;
  }
  return true;
}

// `url` is filled when the store answers, which may be after this returns. It is kept relative
// because ResurrectFromIDOrURL adds the platform folder.
void AssetBundleReference::GrabURL() {
  AssetBundlerSingleton::Instance()->GetAssetBundleURL(
      asset_id,
      engine::Delegate<std::string>(this, [this](std::string relative) { url = relative; }));
}

// Copies by registration, not by copy constructor. The result is null when the type is not
// registered, cannot be created, or the destination does not take the component.
engine::Component* AssetBundleReference::CopyComponentOf(const engine::Component& source,
                                                         engine::SceneObject& destination) {
  // typeid on a reference yields the object's actual class, so a derived component passed as a
  // Component is copied as what it is.
  const engine::TypeInfo* type = engine::Registry::Instance().Find(std::type_index(typeid(source)));
  if (type == nullptr) return nullptr;
  std::unique_ptr<engine::Component> made = engine::CreateComponent(*type);
  if (!made) return nullptr;
  engine::Component* copy = destination.AttachComponent(std::move(made));
  if (copy == nullptr) return nullptr;
  void* to = type->FromObject(*copy);
  // The const is cast away only to get an untyped pointer; the source is read and not written.
  void* from = type->FromObject(const_cast<engine::Component&>(source));
  // The component is attached by now, so it is returned even though its fields keep their
  // defaults.
  if (to == nullptr || from == nullptr) return copy;
  for (const engine::MemberInfo* member : type->members()) {
    if (!member->isField() || !member->isPublic() || member->isStatic() || !member->canWrite())
      continue;
    const engine::TypeInfo& owner = member->declaringType();
    // An inherited field has to be reached through its declaring class, hence the upcasts:
    // asset_id of an AssetBundleReference is declared by BaseAssetReference.
    member->Set(type->UpcastTo(to, owner), member->Get(type->UpcastTo(from, owner)));
  }
  return copy;
}

}  // namespace Quorvanta::WebPlatform
